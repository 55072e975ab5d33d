/*
 * Turns system error numbers into one Japanese sentence for the user. WhyCannotRead goes through
 * the steps of a read (stat, type check, open, one byte) and words the first that fails; an empty
 * result means all of them passed.
 */
#include "app/FileErrorText.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "platform/base/Utf.h"

CString FileErrorReason(int error, FileAction action) {
  switch (error) {
    case EACCES:
    case EPERM:
      if (action == FileAction::Read) return u"読み取る権限がありません。";
      if (action == FileAction::Create) return u"フォルダーに書き込む権限がありません。";
      return u"書き込む権限がありません。";
    case ENOENT:
      // A file to be written or made need not exist yet, so here the folder is what is missing.
      return action == FileAction::Read ? u"ファイルが見つかりません。" : u"フォルダーが見つかりません。";
    case EISDIR:
      return u"ファイルではなく、フォルダーです。";
    case ENOTDIR:
      return u"パスの途中に、フォルダーでないものがあります。";
    case EROFS:
      return u"読み取り専用のディスクです。";
    case ENOSPC:
    case EDQUOT:
      return u"ディスクの空き容量が足りません。";
    case EFBIG:
      return u"ファイルが大きすぎます。";
    case ENAMETOOLONG:
      return u"ファイル名が長すぎます。";
    case ELOOP:
      return u"シンボリックリンクが循環しています。";
    case EIO:
      return u"ディスクの入出力エラーが発生しました。";
    case EMFILE:
    case ENFILE:
      return u"開いているファイルが多すぎます。";
    case EBUSY:
    case ETXTBSY:
      return u"ファイルが使用中です。";
    case ENXIO:
    case ENODEV:
      return u"通常のファイルではありません。";
    default:
      return FormatString(u"システムのエラーです（エラー番号 %d）。", error);
  }
}

CString WhyCannotRead(const CString& path) {
  const std::string name = Utf16ToUtf8(path.str());
  if (name.empty()) return u"ファイル名がありません。";
  struct stat info {};
  if (::stat(name.c_str(), &info) != 0) return FileErrorReason(errno, FileAction::Read);
  // Tested before the open, because a folder opens read-only without an error.
  if (S_ISDIR(info.st_mode)) return FileErrorReason(EISDIR, FileAction::Read);
  if (!S_ISREG(info.st_mode)) return u"通常のファイルではありません。";
  // Should a pipe have taken the path since the stat, O_NONBLOCK keeps the open from waiting for a
  // writer.
  const int fd = ::open(name.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return FileErrorReason(errno, FileAction::Read);
  char byte = 0;
  // An empty file gives 0 here and counts as readable.
  const bool unreadable = ::read(fd, &byte, 1) < 0;
  // Saved first, since close may change errno.
  const int error = errno;
  ::close(fd);
  return unreadable ? FileErrorReason(error, FileAction::Read) : CString();
}
