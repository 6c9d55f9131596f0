// A COM apartment for the length of a scope, on threads that may or may not have one already.
#pragma once

#include <objbase.h>

namespace Win {

// Shell and COM calls want an apartment on the calling thread; worker threads have none. A thread
// already in the other kind of apartment keeps it (the calls then run in that one).
class ComApartment {
public:
    ComApartment() : m_result(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE)) {}
    ~ComApartment() {
        if (SUCCEEDED(m_result))
            CoUninitialize();
    }
    ComApartment(const ComApartment&) = delete;
    ComApartment& operator=(const ComApartment&) = delete;

private:
    HRESULT m_result;
};

} // namespace Win
