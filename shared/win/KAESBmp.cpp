#include "shared/win/KAESBmp.h"

#include "shared/FileIO.h"

#include <bcrypt.h>
#include <vector>

namespace KAES {

namespace {

struct AlgorithmTraits {
    using Handle = BCRYPT_ALG_HANDLE;
    static Handle invalid() { return nullptr; }
    static void close(Handle h) { BCryptCloseAlgorithmProvider(h, 0); }
};
struct KeyTraits {
    using Handle = BCRYPT_KEY_HANDLE;
    static Handle invalid() { return nullptr; }
    static void close(Handle h) { BCryptDestroyKey(h); }
};

template <typename Traits> class CngHandle {
public:
    CngHandle() = default;
    ~CngHandle() {
        if (m_handle != Traits::invalid())
            Traits::close(m_handle);
    }
    CngHandle(const CngHandle&) = delete;
    CngHandle& operator=(const CngHandle&) = delete;
    typename Traits::Handle get() const { return m_handle; }
    typename Traits::Handle* put() { return &m_handle; }

private:
    typename Traits::Handle m_handle = Traits::invalid();
};

constexpr ULONG kBlock = 16;

bool Succeeded(NTSTATUS status) {
    return status >= 0;
}

PUCHAR Bytes(std::string_view text) {
    return reinterpret_cast<PUCHAR>(const_cast<char*>(text.data()));
}

} // namespace

std::optional<std::string> DecipherCbc(std::string_view data, std::string_view key) {
    if (key.size() != kKeyLength || data.empty() || data.size() % kBlock != 0)
        return std::nullopt;
    CngHandle<AlgorithmTraits> algorithm;
    if (!Succeeded(BCryptOpenAlgorithmProvider(algorithm.put(), BCRYPT_AES_ALGORITHM, nullptr, 0)))
        return std::nullopt;
    const std::wstring_view mode = BCRYPT_CHAIN_MODE_CBC;
    if (!Succeeded(BCryptSetProperty(algorithm.get(), BCRYPT_CHAINING_MODE,
                                     reinterpret_cast<PUCHAR>(const_cast<wchar_t*>(mode.data())),
                                     static_cast<ULONG>((mode.size() + 1) * sizeof(wchar_t)), 0)))
        return std::nullopt;
    CngHandle<KeyTraits> keyHandle;
    if (!Succeeded(BCryptGenerateSymmetricKey(algorithm.get(), keyHandle.put(), nullptr, 0, Bytes(key),
                                              static_cast<ULONG>(key.size()), 0)))
        return std::nullopt;
    std::vector<UCHAR> iv(kBlock, 0); // the call updates it
    std::string plain(data.size(), '\0');
    ULONG written = 0;
    // The padding is checked here rather than by CNG, so a wrong key is told apart reliably.
    if (!Succeeded(BCryptDecrypt(keyHandle.get(), Bytes(data), static_cast<ULONG>(data.size()), nullptr,
                                 iv.data(), kBlock, reinterpret_cast<PUCHAR>(plain.data()),
                                 static_cast<ULONG>(plain.size()), &written, 0)) ||
        written != plain.size())
        return std::nullopt;
    const auto padding = static_cast<unsigned char>(plain.back());
    if (padding == 0 || padding > kBlock)
        return std::nullopt;
    for (std::size_t i = plain.size() - padding; i < plain.size(); ++i) {
        if (static_cast<unsigned char>(plain[i]) != padding)
            return std::nullopt;
    }
    plain.resize(plain.size() - padding);
    return plain;
}

void DecodeLoadBmp(KGraphic::BitmapPtr& bitmap, std::string_view file, std::string_view keyText) {
    if (!FileIO::FileExists(file)) {
        bitmap.reset();
        return;
    }
    const auto bytes = FileIO::ReadBytes(file);
    if (!bytes)
        return;
    KGraphic::BitmapPtr loaded = KGraphic::BitmapFromBytes(*bytes);
    // A wrong key seldom leaves valid padding, and never a picture.
    for (const std::string& key : KeyCandidates(keyText)) {
        if (loaded)
            break;
        if (const auto plain = DecipherCbc(*bytes, key))
            loaded = KGraphic::BitmapFromBytes(*plain);
    }
    if (loaded)
        bitmap = std::move(loaded);
}

} // namespace KAES
