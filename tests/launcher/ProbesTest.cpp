// The launcher's questions to the machine: the folder it lies in, the add-on's places, the X
// display, the editor's fonts and the libraries a program file names.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <utility>

#include "LauncherTestUtil.h"
#include "launcher/AddOnProbe.h"
#include "launcher/DisplayProbe.h"
#include "launcher/FontProbe.h"
#include "launcher/LauncherFolder.h"
#include "launcher/LibraryProbe.h"

namespace {

using launchertest::ReadFile;
using launchertest::Scratch;
using launchertest::ScopedEnv;

TEST(LauncherFolder, IsTheProgramsNameUpToItsLastSeparator) {
  struct Case {
    std::u16string file, folder;
  } cases[] = {
      {u"/opt/setup/sentolo", u"/opt/setup/"},
      {u"/sentolo", u"/"},
      {u"sentolo", u""},  // no separator: names are taken in the current folder
      {u"", u""},
      {u"C:\\setup\\sentolo.exe", u"C:\\setup\\"},
      {u"/media/disc\\name/sentolo", u"/media/disc\\name/"},
      {u"/opt/setup/", u"/opt/setup/"},
  };
  for (const Case& c : cases) EXPECT_EQ(FolderOf(c.file), c.folder) << std::string(c.file.begin(), c.file.end());
  // The running program's own folder: absolute, ending in its separator.
  const std::u16string own = LauncherFolder();
  ASSERT_FALSE(own.empty());
  EXPECT_EQ(own.front(), u'/');
  EXPECT_EQ(own.back(), u'/');
}

TEST(AddOnProbe, LooksInTheSystemDataFoldersThenTheUsersDataAndSettings) {
  {
    ScopedEnv dirs("XDG_DATA_DIRS", nullptr), data("XDG_DATA_HOME", nullptr), config("XDG_CONFIG_HOME", nullptr),
        home("HOME", "/home/u");
    EXPECT_EQ(AddOnRegistrations(),
              (std::vector<std::string>{"/usr/local/share/Tarrowin/Orbelle App", "/usr/share/Tarrowin/Orbelle App",
                                        "/home/u/.local/share/Tarrowin/Orbelle App",
                                        "/home/u/.config/Tarrowin/Orbelle App"}));
  }
  {
    // Relative folders are passed over, as are empty entries of the list.
    ScopedEnv dirs("XDG_DATA_DIRS", "/a::relative:/b/"), data("XDG_DATA_HOME", "rel"),
        config("XDG_CONFIG_HOME", "/cfg"), home("HOME", "/h");
    EXPECT_EQ(AddOnRegistrations(),
              (std::vector<std::string>{"/a/Tarrowin/Orbelle App", "/b//Tarrowin/Orbelle App",
                                        "/h/.local/share/Tarrowin/Orbelle App", "/cfg/Tarrowin/Orbelle App"}));
  }
  {
    // Without an absolute home the user's places are unknown.
    ScopedEnv dirs("XDG_DATA_DIRS", "/s"), data("XDG_DATA_HOME", nullptr), config("XDG_CONFIG_HOME", nullptr),
        home("HOME", nullptr);
    EXPECT_EQ(AddOnRegistrations(), (std::vector<std::string>{"/s/Tarrowin/Orbelle App"}));
  }
}

TEST(AddOnProbe, AnyOnePlaceThatExistsCountsAsInstalled) {
  Scratch scratch;
  ScopedEnv dirs("XDG_DATA_DIRS", (scratch / "system").c_str()), data("XDG_DATA_HOME", (scratch / "data").c_str()),
      config("XDG_CONFIG_HOME", (scratch / "config").c_str());
  EXPECT_FALSE(AddOnInstalled());
  // A file of that name is enough, as an empty registry key is.
  for (const char* place : {"system", "data", "config"}) {
    SCOPED_TRACE(place);
    const std::string path = scratch.Write(std::string(place) + "/Tarrowin/Orbelle App", "");
    EXPECT_TRUE(AddOnInstalled());
    std::filesystem::remove(path);
    std::filesystem::create_directories(path);
    EXPECT_TRUE(AddOnInstalled());
    std::filesystem::remove(path);
    EXPECT_FALSE(AddOnInstalled());
  }
  // The vendor's folder alone is not the add-on.
  std::filesystem::create_directories(scratch / "config/Tarrowin/Other");
  EXPECT_FALSE(AddOnInstalled());
}

TEST(DisplayProbe, NoDisplayNamedOrOneThatCannotBeReachedIsSaid) {
  std::u16string reason;
  {
    ScopedEnv display("DISPLAY", nullptr);
    EXPECT_FALSE(DisplayReachable(&reason));
    EXPECT_EQ(reason, u"DISPLAY が設定されていません");
  }
  {
    ScopedEnv display("DISPLAY", "");
    EXPECT_FALSE(DisplayReachable(&reason));
    EXPECT_EQ(reason, u"DISPLAY が設定されていません");
  }
  {
    // A display number no server listens on (and a socket folder that does not exist).
    ScopedEnv display("DISPLAY", "unix:59999");
    EXPECT_FALSE(DisplayReachable(&reason));
    EXPECT_EQ(reason, u"DISPLAY=unix:59999");
  }
}

TEST(FontProbe, TheEditorsJapaneseFacesAreFoundAndAnUnknownOneIsNot) {
  EXPECT_EQ(EditorUiFontFamilies(), (std::vector<std::string>{"IPAGothic", "IPAPGothic"}));
  EXPECT_TRUE(MissingFontFamilies(EditorUiFontFamilies()).empty());
  EXPECT_EQ(MissingFontFamilies({"IPAGothic", "Qv No Such Face", "IPAPGothic", "Qv Other"}),
            (std::vector<std::string>{"Qv No Such Face", "Qv Other"}));
}

TEST(LibraryProbe, ReadsTheLibrariesAProgramNeeds) {
  const auto needed = NeededLibraries("/proc/self/exe");
  ASSERT_TRUE(needed.has_value());
  EXPECT_NE(std::find(needed->begin(), needed->end(), "libc.so.6"), needed->end());
  EXPECT_TRUE(MissingLibraries(*needed).empty());
  EXPECT_EQ(MissingLibraries({"libc.so.6", "libqv-no-such-library.so.1", "libm.so.6", "libqv-gone.so"}),
            (std::vector<std::string>{"libqv-no-such-library.so.1", "libqv-gone.so"}));
}

TEST(LibraryProbe, FilesThatAreNotWholeProgramsAnswerNothing) {
  Scratch scratch;
  std::string head(8192, '\0');
  {
    std::ifstream self("/proc/self/exe", std::ios::binary);
    self.read(head.data(), static_cast<std::streamsize>(head.size()));
    ASSERT_EQ(self.gcount(), static_cast<std::streamsize>(head.size()));
  }
  EXPECT_FALSE(NeededLibraries(scratch / "missing").has_value());
  EXPECT_FALSE(NeededLibraries(scratch.Write("text", "#!/bin/sh\necho hello\n")).has_value());
  EXPECT_FALSE(NeededLibraries(scratch.Write("empty", "")).has_value());
  EXPECT_FALSE(NeededLibraries(scratch.Path().string()).has_value());  // a folder
  // Cut short, a program's headers point beyond its end: nothing is read from there.
  for (size_t size : {size_t{16}, size_t{64}, size_t{100}, size_t{1024}, size_t{4096}}) {
    SCOPED_TRACE(size);
    EXPECT_FALSE(NeededLibraries(scratch.Write("cut", head.substr(0, size))).has_value());
  }
  // A whole copy reads as the program does; with its header saying 32-bit or big-endian it is
  // not read as a 64-bit little-endian one.
  const std::string copy = scratch / "copy";
  std::filesystem::copy_file("/proc/self/exe", copy);
  EXPECT_EQ(NeededLibraries(copy), NeededLibraries("/proc/self/exe"));
  for (auto [offset, value] : {std::pair{4, '\1'}, std::pair{5, '\2'}}) {
    SCOPED_TRACE(offset);
    std::fstream file(copy, std::ios::binary | std::ios::in | std::ios::out);
    file.seekp(offset);
    const char original = head[static_cast<size_t>(offset)];
    file.put(value);
    file.flush();
    EXPECT_FALSE(NeededLibraries(copy).has_value());
    file.seekp(offset);
    file.put(original);
  }
}

}  // namespace
