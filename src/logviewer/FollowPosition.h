#pragma once
// Where in the followed file the pane has got to, so that a follow that broke
// off (the connection dropped, or the user connected again) goes on from the
// next byte instead of showing the last lines again and passing over what was
// written meanwhile; and, when the file was replaced or cut short meanwhile,
// that the follow went on from the new file's start instead.
#include "logviewer/FollowCommands.h"
#include "logviewer/LastShownBytes.h"
#include "logviewer/LogFollowing.h"
#include "logviewer/LogFrames.h"

#include <QByteArray>
#include <QByteArrayList>
#include <QByteArrayView>
#include <QString>
#include <optional>
#include <utility>

namespace vxa::tailwick {

// Bytes of the file that a piece of terminal output stands for: its length,
// less the CR the terminal puts before each line end (when it does). Counted
// on the bytes as they came, so a character split between two pieces, or a
// byte that is not UTF-8, counts exactly what the file holds.
qint64 fileBytesOf(QByteArrayView terminalBytes, TerminalLineEnd form = TerminalLineEnd::CrLf);

// What a resumed follow turned out to follow.
enum class ResumeOutcome {
  SameFile,    // the same file, from the first byte not shown
  NewFile,     // the file now under the name, from its start
  Unverified,  // the same file from its start, with nothing shown to compare
  Unknown,     // the server's answer was not understood: nothing is claimed
  Restarted,   // a follow started afresh after an outage has begun
};

// What a follow says of the path, to be told in the pane.
enum class FollowNotice {
  WaitingForFile,  // nothing is under the name; the follow waits for a file there
  Unreadable,      // a file is there that cannot be read; the follow waits
  Folder,          // the path is a folder, a FIFO or another kind of file,
  Fifo,            // which is not followed
  OtherKind,
  BegunLate,       // the follow said how it began after it was given up on
  PathAltered,     // the path did not reach the server whole: nothing is followed
  Failed,          // a step the follow needs failed on the server (failureReason)
  Stopped,         // the follow ended by itself on the server
  Missing,         // a start found nothing under the name: nothing is followed
  CannotOpen,      // a start found something there it could not open
  NoMatch,         // no file matches a pattern; the follow waits for one
  Matched,         // a file matches now, and is followed
};

class FollowPosition {
public:
  // A follow whose position is not known (a file pattern) was typed: what
  // the shell prints up to and including its echo of `command` is not the
  // file. `hideUntilContent`: that is not shown either (but what someone
  // else wrote meanwhile), and then `shownInstead` (what the reader is to
  // see of the command, with its line end) after the prompt, when given;
  // otherwise the shell's prompt is shown before the echo, as it stood when
  // the command was typed.
  // `afterOutage`: the follow is started afresh after an outage, which is
  // told (ResumeOutcome::Restarted) once it has begun.
  void startUntracked(const QByteArray& command, bool hideUntilContent, bool afterOutage = false,
                      const QByteArray& shownInstead = QByteArray());
  // A followStartCommand was typed: nothing is shown until its verdict,
  // then the shell's prompt, `shownInstead` (what the reader is to see of
  // the command, with its line end) and the file's bytes, counted from
  // where the verdict says.
  void startTracked(const QByteArray& command, const QByteArray& shownInstead, bool afterOutage = false);
  // A resumeCommand was typed: its echo and its verdict line are not shown;
  // the file's bytes follow the verdict.
  void resume(const QByteArray& command, const ResumePoint& point);
  // The follow ended (Ctrl-C, or a new one): nothing is tracked.
  void stop();
  // A follow is about to be typed (a login for it, or a switch that stops
  // the one that runs): from here on, what the session sends is held until
  // the next start or resume takes it, as text that came before its command.
  // Only the stopped follow's frames are dropped: the login's lines, a
  // banner and broadcasts are someone else's text, shown once the follow
  // begins. Holding already, nothing held is dropped.
  void hold();
  // No follow is typed after all: what was held, less what the viewer typed
  // and the shell's prompts, to be shown as it came; nothing is held after.
  QByteArray release();
  // A line the viewer typed while holding (its echo), or the shell's own
  // answer to it, or the terminal's echo of a key it sent: not someone
  // else's text.
  void typedAside(const QByteArray& line);
  // A new session is opened: its terminal starts on a line of its own, and
  // nothing of the old one (its last line, a frame cut off with it) goes on
  // in it.
  void newTerminal();
  // The command is typed now: what the session sent before it (a login's
  // greeting, broadcasts) is shown first, less the shell's prompt, which is
  // the terminal's last line now and is shown with the command.
  void typedNow();

  // Takes a piece of terminal output, as the session sent it, and returns
  // what is to be shown of it (and of output held back before it). Valid
  // until the next call.
  QByteArrayView take(QByteArrayView piece);
  // Once a resume's verdict has come with a piece, what it found; asked
  // after each take, it answers once.
  std::optional<ResumeOutcome> takeOutcome();
  // Once the follow has said something of the path, what; answers once.
  std::optional<FollowNotice> takeNotice();
  // The server's words on the step that failed, once one did.
  QByteArray failureReason() const { return failureReason_; }
  // Once a follow that said its log comes the slower way has begun (or
  // ended without a log): where in what the last take returned that is to
  // be said, just below the prompt and the command; answers once.
  std::optional<qsizetype> takeFallback();

  // Whether output is held back for a verdict that has not come (a follow
  // that waits for its file to appear has answered).
  bool awaitingVerdict() const;
  // Whether that is the verdict of a follow command, which says it first
  // thing, rather than the echo of a pattern's command.
  bool awaitingFollowVerdict() const { return awaitingVerdict() && awaiting_ != Awaiting::Nothing; }
  // The verdict is given up on: what was held back, to be shown as it
  // came; nothing is claimed of the position. Output is shown as it comes
  // from here on, but for a follow's verdict, which is still taken when it
  // comes late (its line is not shown, and the file's bytes are counted
  // from it).
  QByteArray giveUp();

  // Whether the follow can go on by position, and from where. Only a
  // position the pane showed bytes before can be checked (or the file's
  // start).
  bool resumable() const;
  ResumePoint resumePoint() const;

private:
  enum class Awaiting { Nothing, StartVerdict, ResumeVerdict };
  // Bytes counted since a place in the file, and the last of them shown.
  struct Count {
    qint64 bytes = 0;
    LastShownBytes shown;
  };
  void begin(const QByteArray& command, bool hide, Awaiting awaiting);
  // Where the file's bytes begin in beforeContent_, once they have.
  std::optional<qsizetype> contentStart();
  // The next line of beforeContent_ from scanned_, ended by LF, CR LF or a
  // CR (one that came last may still be followed by its LF): where it ends
  // and where the next begins.
  struct LineAt {
    qsizetype end;
    qsizetype next;
    std::optional<TerminalLineEnd> form;  // nothing for a CR that came last
  };
  std::optional<LineAt> nextLine() const;
  // The line end of the verdict that began the file's bytes is the
  // terminal's.
  void adoptLineEnd(const LineAt& verdictLine);
  // Shows what comes after a verdict given up on, but any verdict line.
  QByteArrayView takeAfterGivingUp();
  // Takes what a verdict says; true when it ends the wait for one.
  bool applyVerdict(const FollowVerdict& verdict);
  // The terminal's line end, once the verdict's shows it.
  void setLineEnd(TerminalLineEnd form);
  void count(QByteArrayView content);
  // Takes the terminal's output once the follow has begun: the log's bytes
  // (in the frames of a follow by position) are counted, everything is
  // shown but the frames' headers. Valid until the next call.
  QByteArrayView takeContent(QByteArrayView output);
  void countInto(Count& into, QByteArrayView content) const;
  // Just past tail's own message that the file shrank under it, when this
  // piece of content holds one (or ends one that began in the last piece).
  std::optional<qsizetype> truncationNoticeEnd(QByteArrayView content) const;
  // Keeps the line the terminal shows last, which is the shell's prompt
  // when a command is typed.
  void notePrompt(QByteArrayView piece);
  // Keeps a line someone else wrote to the terminal before the verdict.
  void keepOthersText(QByteArrayView line);
  // What someone else wrote to the terminal in the output since the command
  // was typed up to `end`, where the command's own output begins: all but
  // the echoes of the typed lines and the shell's prompts. `blankLast`: the
  // last line is the script's own first one, blank.
  QByteArray othersBefore(qsizetype end, bool blankLast) const;
  // What `output` holds from `from` of someone else's text: all but the
  // echoes of `typedLines`, the prompts before them and, as its last line,
  // prompts only (or a blank line, when `blankLast`).
  static QByteArray othersIn(QByteArrayView output, qsizetype from, const QByteArrayList& typedLines,
                             QByteArrayList prompts, bool blankLast);

  // The command as typed.
  QByteArray command_;
  // Whether the output is the follow of one open file by position.
  bool tracked_ = false;
  qint64 startOffset_ = -1;
  std::optional<FileIdentity> identity_;
  qint64 bytes_ = 0;
  LastShownBytes lastShown_;
  // How the terminal ends lines, and whether the verdict's line came with a
  // CR last, whose LF may open the next piece.
  TerminalLineEnd lineEnd_ = TerminalLineEnd::CrLf;
  bool lineEndOpen_ = false;
  // The count since tail's notice that the file was cut short, as if that
  // was tail's and not a line of the log (once one came).
  std::optional<Count> sinceNotice_;
  // The places a running resume offered the server.
  ResumePoint offered_;
  // Whether the log's bytes come in frames, and their splitter.
  bool framed_ = false;
  LogFrames frames_;
  QByteArray shownContent_;
  // What the follow's tail prints when the file shrinks, and the end of the
  // last piece, in case such a message spans two.
  quint64 followPid_ = 0;
  QByteArrayList notices_;
  qsizetype longestNotice_ = 0;
  QByteArray carry_;
  bool inContent_ = false;
  bool hide_ = false;
  bool showPrompt_ = false;
  bool waitingForFile_ = false;
  std::optional<FollowNotice> lastWait_;
  bool gaveUp_ = false;
  Awaiting awaiting_ = Awaiting::Nothing;
  std::optional<ResumeOutcome> outcome_;
  std::optional<FollowNotice> notice_;
  QByteArray failureReason_;
  bool fallback_ = false;
  qsizetype fallbackAt_ = -1;
  // Where in beforeContent_ the command was typed, and someone else's text
  // before that, shown before the command.
  qsizetype typedAt_ = 0;
  QByteArray earlier_;
  // Whether output is held for the next follow, what is held, and the lines
  // typed aside meanwhile.
  bool holding_ = false;
  QByteArray held_;
  QByteArrayList typedAside_;
  bool afterOutage_ = false;
  // Whether the follow's script has said that it runs, and the other text
  // the terminal showed since, which is shown before the file's bytes.
  bool began_ = false;
  QByteArray othersText_;
  QByteArray shownInstead_;
  // The command as the reader is to see it, without the prompt before it.
  QByteArray commandShown_;
  // The terminal's last line, and what it was when the command was typed.
  QByteArray lastLine_;
  QByteArray prompt_;
  // Output since the command was typed, until the file's bytes begin, and
  // how far of it was looked through for a verdict.
  QByteArray beforeContent_;
  qsizetype scanned_ = 0;
  // Whether the last verdict's line scanned ended with a CR that came last.
  bool verdictCrOpen_ = false;
  // The content held back in it, once it is let through.
  QByteArray released_;
};

}  // namespace vxa::tailwick
