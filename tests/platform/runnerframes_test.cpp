// The bound on what the phrase runner sends the IDE: frames over it are a
// broken peer as soon as their length is read, and a runner that sends one
// ends its call with a message that says so.
#include "platform/childscriptengine.h"
#include "platform/runnerframes.h"

#include <QFile>
#include <QJSValue>
#include <QTemporaryDir>
#include <QtEndian>
#include <gtest/gtest.h>

using namespace vxa;
using namespace vxa::runner;

namespace {

QByteArray lengthOnly(quint32 length) {
  QByteArray header(4, '\0');
  qToBigEndian<quint32>(length, header.data());
  return header;
}

struct FrameCase {
  const char* name;
  QByteArray bytes;
  bool whole;        // a frame comes out
  quint32 tooLong;   // what tooLong() reports
  bool broken;
};

TEST(RunnerFrames, AFrameOverTheBoundIsBrokenOnceItsLengthIsRead) {
  const quint32 bound = 1000;
  const QByteArray small = encodeFrame({1, QString(100, u'a')});
  const FrameCase cases[] = {
      {"a frame within the bound", small, true, 0, false},
      {"only the length of one over it", lengthOnly(bound + 1), false, bound + 1, true},
      {"the length of a 50 MiB frame", lengthOnly(50u << 20) + "abc", false, 50u << 20, true},
      {"a frame within the bound that cannot be read", lengthOnly(3) + "abc", false, 0, true},
      {"half a frame", small.left(small.size() / 2), false, 0, false},
  };
  for (const FrameCase& c : cases) {
    SCOPED_TRACE(c.name);
    FrameBuffer frames(bound);
    frames.append(c.bytes);
    EXPECT_EQ(frames.next().has_value(), c.whole);
    EXPECT_EQ(frames.tooLong(), c.tooLong);
    EXPECT_EQ(frames.broken(), c.broken);
  }
}

TEST(RunnerFrames, ReturnedTextIsCutToWhatAFrameCarries) {
  const QVariantList huge = plainValue(QJSValue(QString(kLongestRunnerText + 5, u'x')));
  EXPECT_EQ(huge.value(1).toString().size(), kLongestRunnerText);
  EXPECT_LT(encodeFrame({2, QVariant(huge)}).size(), qsizetype(kMaxRunnerFrameBytes));
  EXPECT_EQ(plainValue(QJSValue(QStringLiteral("short"))).value(1).toString(), "short");
}

// A runner that announces a frame over the bound: the call ends with the
// message at once, not after waiting for (or keeping) its bytes, and the
// runner is ended.
TEST(RunnerFrames, ARunnerThatSendsTooMuchEndsItsCallWithAMessage) {
  QTemporaryDir folder;
  const QString runner = folder.filePath("runner");
  QFile script(runner);
  ASSERT_TRUE(script.open(QIODevice::WriteOnly));
  script.write("#!/bin/sh\nprintf '\\003\\040\\000\\000'\nexec sleep 30\n");  // 50 MiB announced
  script.close();
  script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  ChildScriptEngine engine(runner, [](const QString&, const QVariantList&) { return QVariant(); }, {});
  try {
    engine.eval("1");
    FAIL() << "the call went through";
  } catch (const ScriptFailure& failure) {
    EXPECT_EQ(failure.error().description,
              "A message of 52428800 bytes is longer than the 4194304 bytes one message "
              "from the phrase runner may carry");
  }
  EXPECT_EQ(engine.childProcessId(), 0);
  EXPECT_TRUE(engine.childEnded());
}

}  // namespace
