// The resource lists of strings.json (at uCfg::G_StringResPath), loaded once on first use.
#pragma once

#include "shared/KJson.h"

#include <string_view>

namespace KStringRes {

// True when the tree is available; a missing file gives false, a file that does not parse is
// tried again at the next call.
bool InitStringResJson();

// The node at a path of names separated by "." or "/" (array elements by their index), or
// nullptr. The node belongs to the loaded tree.
const KJson::Json* JsFromRes(std::string_view path);

} // namespace KStringRes
