#include "launcher/Sentolo.h"

#include "platform/win/MessageBox.h"

const char16_t kSentoloCaption[] = u"Quorvane インストーラ";

namespace {

const char16_t kRefusal[] =
    u"ウィンドウズのバージョンが違います（ver.10, 11 のみ）！ インストールを中止します。";

std::u16string Reason(const SystemFit& fit) {
  switch (fit.missing) {
    case SystemFit::Need::Display:
      return u"X ディスプレイに接続できません（" + fit.detail + u"）。";
    case SystemFit::Need::Fonts:
      return u"日本語フォント " + fit.detail + u" が見つかりません（fonts-ipafont-gothic が必要です）。";
    case SystemFit::Need::Libraries:
      return u"Quorvane が使うライブラリ " + fit.detail + u" が見つかりません。";
    case SystemFit::Need::None:
      break;
  }
  return {};
}

}  // namespace

std::u16string RefusalText(const SystemFit& fit) {
  std::u16string text = kRefusal;
  const std::u16string reason = Reason(fit);
  if (!reason.empty()) text += u"\r\n" + reason;
  return text;
}

int RunSentolo(ISentoloHost& host) {
  // The machine first: on a machine the editor cannot run on nothing is offered or started.
  const SystemFit fit = host.CheckSystem();
  if (!fit.Fits()) {
    host.Tell(RefusalText(fit), MB_OK | MB_ICONERROR);
    return kSentoloRefused;
  }
  if (!host.AddOnInstalled()) {
    // Anything but OK on the welcome abandons the setup before anything is started.
    if (host.RunWelcome() != IDOK) return kSentoloDone;
    if (host.RunOffer() == IDOK) {
      // The user asked for the add-on: that it could not be started is said, and the editor's
      // installation goes on, as it does when the offer is declined.
      const StepResult partner = host.StartPartnerInstaller();
      if (!partner.done)
        host.Tell(u"Orbelle アプリのインストーラを起動できませんでした。\r\n" + partner.detail +
                      u"\r\nQuorvane のインストールは続けます。",
                  MB_OK | MB_ICONEXCLAMATION);
    }
  }
  const StepResult install = host.RunInstallStep();
  if (!install.done) {
    host.Tell(u"Quorvane をインストールできませんでした。\r\n" + install.detail, MB_OK | MB_ICONERROR);
    return kSentoloInstallFailed;
  }
  std::u16string done = u"Quorvane のインストールが完了しました。";
  if (!install.detail.empty()) done += u"\r\n" + install.detail;
  host.Tell(done, MB_OK | MB_ICONINFORMATION);
  return kSentoloDone;
}
