/*
 * Gives the window names one shared spelling, so that a lookup and the entry in windowFactories()
 * cannot drift apart. The digits in the strings say nothing about the order of creation: TForm4 is
 * created first and TForm1 second.
 */
#pragma once

#include <QLatin1String>

// The names of the program's windows in AppShell: their class names, as windowFactories()
// registers them (AppShell::window() finds a window by this name).
namespace songrove::wnd {

inline constexpr QLatin1String kMainWindow{"TForm4"};
inline constexpr QLatin1String kStartAssistant{"TForm1"};
inline constexpr QLatin1String kAbout{"TForm5"};
inline constexpr QLatin1String kScanOptions{"TForm3"};
inline constexpr QLatin1String kComplexRename{"TForm6"};
inline constexpr QLatin1String kTextWindow{"TForm8"};
inline constexpr QLatin1String kTextFormat{"TForm9"};
inline constexpr QLatin1String kGeneralSettings{"TForm10"};
inline constexpr QLatin1String kHelp{"THelp"};
// This string differs from the name of the class created for it, TConfirmForm.
inline constexpr QLatin1String kConfirm{"Confirm"};
inline constexpr QLatin1String kCleverRename{"TForm14"};
inline constexpr QLatin1String kCopyFiles{"TForm15"};
inline constexpr QLatin1String kDifferentSongs{"TForm16"};
inline constexpr QLatin1String kDifferentSongsInfo{"TForm17"};
inline constexpr QLatin1String kRenamingChooser{"TForm18"};
inline constexpr QLatin1String kFindText{"TForm19"};
inline constexpr QLatin1String kSearchAgain1{"TForm20"};
inline constexpr QLatin1String kSearchAgain2{"TForm21"};
inline constexpr QLatin1String kWhereToFind{"TForm22"};
inline constexpr QLatin1String kFindInLyrics{"LyricsFindDialog"};
// windowFactories() has no entry under this name.
inline constexpr QLatin1String kSplash{"TSplashForm"};

} // namespace songrove::wnd
