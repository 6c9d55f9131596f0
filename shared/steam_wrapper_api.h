// The interface of the Steam wrapper library, libSteamWrapper.dll: its exports, calling convention
// and records. The client (KSteam) loads the library at run time and looks the exports up by these
// names; the test stand-in exports them undecorated through a .def file. Booleans are 32-bit
// (non-zero true); texts are NUL-terminated 8-bit texts, in the encoding each export names.
#pragma once

#include <cstddef>
#include <cstdint>

#if defined(_WIN32)
#define STEAM_WRAPPER_CALL __cdecl
#else
#define STEAM_WRAPPER_CALL
#endif

using bool32 = std::int32_t;

extern "C" {

// The handlers the wrapper calls from System_RunCallbacks, on the thread that pumps. Any may be null.
struct SteamWrapperCallbacks {
    void(STEAM_WRAPPER_CALL* OnQueryCompleted)(std::uint64_t query, std::int32_t result,
                                               std::uint32_t numReturned, std::uint32_t totalMatching,
                                               std::int32_t cached);
    void(STEAM_WRAPPER_CALL* OnItemSubscribed)(std::uint64_t publishedFileId);
    void(STEAM_WRAPPER_CALL* OnItemUnsubscribed)(std::uint64_t publishedFileId);
    void(STEAM_WRAPPER_CALL* OnItemInstalled)(std::uint32_t appId, std::uint64_t publishedFileId);
    void(STEAM_WRAPPER_CALL* OnItemDetails)(std::int32_t result, std::uint64_t publishedFileId);
    void(STEAM_WRAPPER_CALL* OnCreateItem)(std::int32_t result, std::uint64_t publishedFileId);
    void(STEAM_WRAPPER_CALL* OnSubmitItemUpdate)(std::int32_t result, std::uint64_t publishedFileId);
    void(STEAM_WRAPPER_CALL* OnRemoteStorageDownload)(std::int32_t result, std::uint64_t fileHandle);
};

// One item of a query result, filled by SteamUGC_GetQueryUGCResult.
struct SteamUgcDetails {
    std::uint64_t publishedFileId;
    std::int32_t result;
    char title[129];        // UTF-8, at most 128 bytes before the NUL
    char description[8000]; // UTF-8, at most 7999 bytes before the NUL
    char tags[1025];        // comma-separated, in the system code page
    std::uint64_t ownerSteamId;
    std::uint32_t timeUpdated; // Unix seconds
    std::int64_t fileSize;     // bytes
};

using SteamWarningHook = void(STEAM_WRAPPER_CALL*)(std::int32_t severity, const char* text);

bool32 STEAM_WRAPPER_CALL System_InitWrapper();
void STEAM_WRAPPER_CALL System_ShutdownWrapper();
void STEAM_WRAPPER_CALL System_RunCallbacks();
void STEAM_WRAPPER_CALL System_RegisterCallbacks(SteamWrapperCallbacks callbacks);
std::uint32_t STEAM_WRAPPER_CALL SteamUtils_GetAppID();
void STEAM_WRAPPER_CALL SteamUtils_SetWarningMessageHook(SteamWarningHook hook);
const char* STEAM_WRAPPER_CALL SteamFriends_GetPersonaName(); // UTF-8
std::uint64_t STEAM_WRAPPER_CALL SteamUGC_CreateQueryAllUGCRequest(std::int32_t queryType,
                                                                   std::int32_t matchingType,
                                                                   std::uint32_t creatorAppId,
                                                                   std::uint32_t consumerAppId,
                                                                   std::uint32_t page);
bool32 STEAM_WRAPPER_CALL SteamUGC_SetSearchText(std::uint64_t query, const char* text); // system code page
bool32 STEAM_WRAPPER_CALL SteamUGC_AddRequiredTag(std::uint64_t query, const char* tag); // system code page
std::uint64_t STEAM_WRAPPER_CALL SteamUGC_SendQueryUGCRequest(std::uint64_t query);      // an API call id
bool32 STEAM_WRAPPER_CALL SteamUGC_GetQueryUGCResult(std::uint64_t query, std::uint32_t index,
                                                     SteamUgcDetails* details);
bool32 STEAM_WRAPPER_CALL SteamUGC_ReleaseQueryUGCRequest(std::uint64_t query);
std::uint64_t STEAM_WRAPPER_CALL SteamUGC_SubscribeItem(std::uint64_t publishedFileId);
std::uint64_t STEAM_WRAPPER_CALL SteamUGC_UnsubscribeItem(std::uint64_t publishedFileId);
std::uint32_t STEAM_WRAPPER_CALL SteamUGC_GetNumSubscribedItems();
std::uint32_t STEAM_WRAPPER_CALL SteamUGC_GetSubscribedItems(std::uint64_t* ids, std::uint32_t maxEntries);
// True when installed, with the folder (UTF-8, NUL-terminated, cut to fit); false while installing.
bool32 STEAM_WRAPPER_CALL SteamUGC_GetItemInstallInfo(std::uint64_t publishedFileId,
                                                      std::uint64_t* sizeOnDisk, char* folder,
                                                      std::uint32_t folderSize, std::uint32_t* timeStamp);

} // extern "C"

namespace SteamWrapper {

// The library's file name, looked for in the program folder.
inline constexpr const char* kLibraryName = "libSteamWrapper.dll";

inline constexpr std::int32_t kResultOK = 1; // any other result code is a failure
inline constexpr std::int32_t kQueryByPublicationDate = 1;
inline constexpr std::int32_t kQueryByTotalUniqueSubscriptions = 12;
inline constexpr std::int32_t kMatchItems = 0; // ordinary items
inline constexpr std::uint32_t kInstallFolderSize = 1024;

} // namespace SteamWrapper

// Both sides of the library edge must agree on these layouts byte for byte.
static_assert(offsetof(SteamUgcDetails, title) == 12);
static_assert(offsetof(SteamUgcDetails, description) == 141);
static_assert(offsetof(SteamUgcDetails, tags) == 8141);
static_assert(offsetof(SteamUgcDetails, ownerSteamId) == 9168);
static_assert(offsetof(SteamUgcDetails, timeUpdated) == 9176);
static_assert(offsetof(SteamUgcDetails, fileSize) == 9184);
static_assert(sizeof(SteamUgcDetails) == 9192);
static_assert(sizeof(SteamWrapperCallbacks) == 8 * sizeof(void*));
