#pragma once

namespace karvelo::help {

// The help contexts of the program's windows: each opens the shipped page
// help/<context>.html. Every context in use is listed in kAllContexts, and
// each of them has its page.

// The main window's pages.
constexpr int kRunningPage = 10;
constexpr int kFinishedPage = 20;
constexpr int kFavouritesPage = 30;
constexpr int kLocalPage = 40;
// Dialogs.
constexpr int kAddToFavourites = 45;
constexpr int kScheduleAll = 200;
constexpr int kPassword = 300;
constexpr int kOptions = 400;
constexpr int kOptionsGeneral = 410;
constexpr int kOptionsSchedule = 420;
constexpr int kOptionsDownloads = 430;
constexpr int kPatternCheck = 431;
constexpr int kOptionsSearching = 440;
constexpr int kSearchEngine = 441;
constexpr int kEditSearchEngine = 442;
constexpr int kOptionsMp3 = 445;
constexpr int kOptionsInterface = 450;
constexpr int kOptionsInternet = 460;
constexpr int kOptionsConnections = 470;
constexpr int kOptionsHttp = 480;
constexpr int kOptionsFtp = 490;
constexpr int kImportText = 500;
constexpr int kImportTasks = 550;
constexpr int kFileExists = 600;
constexpr int kDeleteTasks = 610;
constexpr int kTaskProperties = 700;
constexpr int kTaskStandard = 710;
constexpr int kTaskConnections = 720;
constexpr int kTaskSearch = 730;
constexpr int kTaskSchedule = 740;

constexpr int kAllContexts[] = {
    kRunningPage,      kFinishedPage,     kFavouritesPage,   kLocalPage,          kAddToFavourites,
    kScheduleAll,      kPassword,         kOptions,          kOptionsGeneral,     kOptionsSchedule,
    kOptionsDownloads, kPatternCheck,     kOptionsSearching, kSearchEngine,       kEditSearchEngine,
    kOptionsMp3,       kOptionsInterface, kOptionsInternet,  kOptionsConnections, kOptionsHttp,
    kOptionsFtp,       kImportText,       kImportTasks,      kFileExists,         kDeleteTasks,
    kTaskProperties,   kTaskStandard,     kTaskConnections,  kTaskSearch,         kTaskSchedule};

} // namespace karvelo::help
