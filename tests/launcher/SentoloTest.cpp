// The launcher's pass over every row of its truth table, with scripted answers for the
// machine check, the add-on's registration, the two dialogs and the two programs it starts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "launcher/Sentolo.h"
#include "platform/win/MessageBox.h"

namespace {

// One call to Tell, with the text and the style flags kept apart so that a test can compare the
// wording exactly and the icon and button bits separately.
struct Told {
  std::u16string text;
  UINT style;
};

// Answers as scripted and records, in order, what the launcher asked and did.
class ScriptedHost : public ISentoloHost {
 public:
  // The default value is the same as kFits below, so a test that leaves it alone gets past the
  // machine check.
  SystemFit fit;
  bool addOn = false;
  INT_PTR welcome = IDOK;
  // The default declines the offer, so a test that wants the partner's installer started must set
  // IDOK here and leave addOn false.
  INT_PTR offer = IDCANCEL;
  StepResult partner{true, {}};
  // On success the detail is the path that becomes the second line of the completion message. On
  // failure it is the reason.
  StepResult install{true, u"/home/u/.local/bin/quorvane"};

  // Messages appear here as "tell", which fixes their place among the other steps; their content
  // goes to `told`, one entry for each "tell".
  std::vector<std::string> calls;
  std::vector<Told> told;

  SystemFit CheckSystem() override {
    calls.push_back("check");
    return fit;
  }
  bool AddOnInstalled() override {
    calls.push_back("add-on");
    return addOn;
  }
  INT_PTR RunWelcome() override {
    calls.push_back("welcome");
    return welcome;
  }
  INT_PTR RunOffer() override {
    calls.push_back("offer");
    return offer;
  }
  StepResult StartPartnerInstaller() override {
    calls.push_back("partner");
    return partner;
  }
  StepResult RunInstallStep() override {
    calls.push_back("install");
    return install;
  }
  void Tell(const std::u16string& text, UINT style) override {
    calls.push_back("tell");
    told.push_back({text, style});
  }
};

// The first line of a refusal. The launcher puts a line break and the reason after it, so the
// tests append those before comparing.
const std::u16string kRefusal =
    u"ウィンドウズのバージョンが違います（ver.10, 11 のみ）！ インストールを中止します。";

// One scripted machine and user, followed by what the launcher must do. Answers the launcher does
// not get as far as asking for still hold a value, but it has no effect: a row refused at the
// check carries IDOK for both dialogs.
struct Row {
  const char* name;
  SystemFit fit;
  bool addOn;
  // What the dialogs return: IDOK, IDCANCEL, or -1 for a dialog that could not be shown. The rows
  // treat -1 like a cancel in both places: at the welcome it ends the run, at the offer it skips
  // the partner's installer.
  INT_PTR welcome, offer;
  bool partnerStarts, installSucceeds;
  std::vector<std::string> calls;
  int exitCode;
  std::vector<UINT> toldIcons;  // the icon of each message, in order
};

// The machine that lacks nothing.
const SystemFit kFits{};
const StepResult kPartnerMissing{false, u"「/media/Orbellesetup」がありません。"};
const StepResult kInstallMissing{false, u"「/media/subfile」がありません。"};

// Each row runs the launcher once and compares the exit code, the full sequence of calls and the
// icons of the messages. A partner's installer that cannot start costs a warning and leaves the
// exit code at kSentoloDone, while a failed install step changes it.
TEST(Sentolo, EveryRowOfTheTruthTable) {
  const Row rows[] = {
      {"the add-on is installed: no dialog, only the install step", kFits, true, IDOK, IDOK, true, true,
       {"check", "add-on", "install", "tell"}, kSentoloDone, {MB_ICONINFORMATION}},
      {"no display: refused before anything else", SystemFit{SystemFit::Need::Display, u"DISPLAY が設定されていません"},
       false, IDOK, IDOK, true, true, {"check", "tell"}, kSentoloRefused, {MB_ICONERROR}},
      {"no Japanese fonts: refused", SystemFit{SystemFit::Need::Fonts, u"IPAGothic"}, true, IDOK, IDOK, true, true,
       {"check", "tell"}, kSentoloRefused, {MB_ICONERROR}},
      {"a library missing: refused", SystemFit{SystemFit::Need::Libraries, u"libgumbo.so.2"}, false, IDOK, IDOK,
       true, true, {"check", "tell"}, kSentoloRefused, {MB_ICONERROR}},
      {"add-on absent, welcome cancelled: nothing started", kFits, false, IDCANCEL, IDOK, true, true,
       {"check", "add-on", "welcome"}, kSentoloDone, {}},
      {"add-on absent, welcome could not be shown: nothing started", kFits, false, -1, IDOK, true, true,
       {"check", "add-on", "welcome"}, kSentoloDone, {}},
      {"welcome accepted, offer accepted: the partner's installer, then the install step", kFits, false, IDOK, IDOK,
       true, true, {"check", "add-on", "welcome", "offer", "partner", "install", "tell"}, kSentoloDone,
       {MB_ICONINFORMATION}},
      {"welcome accepted, offer declined: only the install step", kFits, false, IDOK, IDCANCEL, true, true,
       {"check", "add-on", "welcome", "offer", "install", "tell"}, kSentoloDone, {MB_ICONINFORMATION}},
      {"offer closed otherwise: only the install step", kFits, false, IDOK, -1, true, true,
       {"check", "add-on", "welcome", "offer", "install", "tell"}, kSentoloDone, {MB_ICONINFORMATION}},
      {"the partner's installer cannot start: said, and the install step still runs", kFits, false, IDOK, IDOK,
       false, true, {"check", "add-on", "welcome", "offer", "partner", "tell", "install", "tell"}, kSentoloDone,
       {MB_ICONEXCLAMATION, MB_ICONINFORMATION}},
      {"the install step fails: said, and the exit code says so", kFits, true, IDOK, IDOK, true, false,
       {"check", "add-on", "install", "tell"}, kSentoloInstallFailed, {MB_ICONERROR}},
      {"offer accepted and the install step fails", kFits, false, IDOK, IDOK, true, false,
       {"check", "add-on", "welcome", "offer", "partner", "install", "tell"}, kSentoloInstallFailed,
       {MB_ICONERROR}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // A new host for each row, so the recorded calls and any replaced result do not carry over
    // into the next one.
    ScriptedHost host;
    host.fit = row.fit;
    host.addOn = row.addOn;
    host.welcome = row.welcome;
    host.offer = row.offer;
    // The host starts out with both programs succeeding, so a row replaces a result just where it
    // scripts a failure.
    if (!row.partnerStarts) host.partner = kPartnerMissing;
    if (!row.installSucceeds) host.install = kInstallMissing;
    EXPECT_EQ(RunSentolo(host), row.exitCode);
    // The whole list is compared, so a step that is missing, extra or out of order fails the row.
    EXPECT_EQ(host.calls, row.calls);
    // The loop below indexes toldIcons by the position in `told`, so unequal sizes must stop the
    // test here instead of reading past the end.
    ASSERT_EQ(host.told.size(), row.toldIcons.size());
    for (size_t i = 0; i < host.told.size(); ++i) {
      // The style combines icon and button bits, so each group is masked out before comparing:
      // MB_ICONERROR | MB_OK gives MB_ICONERROR here and zero, which is MB_OK, under MB_TYPEMASK.
      EXPECT_EQ(host.told[i].style & MB_ICONMASK, row.toldIcons[i]);
      EXPECT_EQ(host.told[i].style & MB_TYPEMASK, static_cast<UINT>(MB_OK));
    }
  }
}

// The kind of need selects the sentence and the detail is set into it: Display with "DISPLAY=:7"
// puts that text in the brackets of the display sentence. The comparison is exact, including the
// line break after the first line.
TEST(Sentolo, TheRefusalIsTheInstallersOwnTextFollowedByWhatTheMachineLacks) {
  struct Case {
    SystemFit fit;
    std::u16string reason;
  } cases[] = {
      {{SystemFit::Need::Display, u"DISPLAY=:7"}, u"X ディスプレイに接続できません（DISPLAY=:7）。"},
      {{SystemFit::Need::Fonts, u"IPAGothic, IPAPGothic"},
       u"日本語フォント IPAGothic, IPAPGothic が見つかりません（fonts-ipafont-gothic が必要です）。"},
      {{SystemFit::Need::Libraries, u"libgumbo.so.2"}, u"Quorvane が使うライブラリ libgumbo.so.2 が見つかりません。"},
  };
  for (const Case& c : cases) {
    ScriptedHost host;
    host.fit = c.fit;
    EXPECT_EQ(RunSentolo(host), kSentoloRefused);
    ASSERT_EQ(host.told.size(), 1u);
    EXPECT_EQ(host.told[0].text, kRefusal + u"\r\n" + c.reason);
  }
  EXPECT_EQ(std::u16string(kSentoloCaption), u"Quorvane インストーラ");
}

TEST(Sentolo, MessagesSayWhatFailedAndWhereTheEditorWent) {
  ScriptedHost done;
  // With the add-on installed both dialogs are skipped, so the run goes from the check to the
  // install step and leaves one message.
  done.addOn = true;
  RunSentolo(done);
  ASSERT_EQ(done.told.size(), 1u);
  EXPECT_EQ(done.told[0].text, u"Quorvane のインストールが完了しました。\r\n/home/u/.local/bin/quorvane");

  ScriptedHost quiet;  // a step that reports nothing: the first line alone
  quiet.addOn = true;
  // Clears the path but leaves the step successful, so the message must end after its first line
  // with no line break left hanging.
  quiet.install.detail.clear();
  RunSentolo(quiet);
  // at() throws when nothing was told, which fails the test instead of reading an empty vector.
  EXPECT_EQ(quiet.told.at(0).text, u"Quorvane のインストールが完了しました。");

  // The add-on stays absent and both dialogs are accepted, the one route to the partner's
  // installer. Both programs then fail, giving two messages: the first says that the installation
  // goes on, the second that it failed.
  ScriptedHost failed;
  failed.welcome = IDOK;
  failed.offer = IDOK;
  failed.partner = kPartnerMissing;
  failed.install = kInstallMissing;
  RunSentolo(failed);
  ASSERT_EQ(failed.told.size(), 2u);
  EXPECT_EQ(failed.told[0].text,
            u"Orbelle アプリのインストーラを起動できませんでした。\r\n「/media/Orbellesetup」がありません。\r\n"
            u"Quorvane のインストールは続けます。");
  EXPECT_EQ(failed.told[1].text, u"Quorvane をインストールできませんでした。\r\n「/media/subfile」がありません。");
}

}  // namespace
