#include "shared/TextCodec.h"

namespace TextCodec {

// Off Windows there is no system code page to ask; the western default stands in.
std::string AnsiToUtf8(std::string_view bytes) { return Cp1252ToUtf8(bytes); }

} // namespace TextCodec
