#include "kit/widgets/ImageList.h"

namespace kit {

int ImageList::add(SharedBitmap bitmap) {
    m_bitmaps.push_back(std::move(bitmap));
    return count() - 1;
}

const Bitmap* ImageList::bitmap(int index) const {
    if (index < 0 || index >= count())
        return nullptr;
    return m_bitmaps[static_cast<std::size_t>(index)].get();
}

} // namespace kit
