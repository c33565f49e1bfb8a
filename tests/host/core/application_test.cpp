/*
 * Tests TApplication's posted-event queue, how errors escaping a posted event or a report_failure
 * call are shown, help requests, and the executable's path and title. The fixture sends show_error
 * into the log as "title|message" and sets Title to "Demo", so each test can compare the whole run
 * in order. Events posted while a ProcessMessages call runs wait for a later call.
 */
#include "host/core/application.h"

#include <gtest/gtest.h>

#include "host/core/files.h"

namespace lx {
namespace {

class ApplicationTest : public ::testing::Test {
 protected:
  TApplication app;
  std::vector<std::string> log;
  void SetUp() override {
    app.Title = "Demo";
    app.show_error = [this](const std::string& title, const std::string& message) {
      log.push_back(title + "|" + message);
    };
  }
};

TEST_F(ApplicationTest, PostedEventsArriveInOrderAndLaterOnesWait) {
  app.post([&] {
    log.push_back("a");
    app.post([&] { log.push_back("posted by a"); });
  });
  app.post([&] { log.push_back("b"); });
  EXPECT_EQ(app.pending(), 2u);
  // The first call runs a and b only; the event a posts during the run stays queued, so pending
  // goes from 2 to 1, not 0.
  app.ProcessMessages();
  EXPECT_EQ(log, (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(app.pending(), 1u);
  app.ProcessMessages();
  EXPECT_EQ(log.back(), "posted by a");
  EXPECT_EQ(app.pending(), 0u);
}

TEST_F(ApplicationTest, AnEventCanProcessMessagesItself) {
  app.post([&] {
    log.push_back("outer");
    // The nested call takes "second" off the queue, so the outer call does not run it again and it
    // is logged once, between "outer" and "outer done".
    app.ProcessMessages();  // delivers "second"
    app.post([&] { log.push_back("late"); });
    log.push_back("outer done");
  });
  app.post([&] { log.push_back("second"); });
  app.ProcessMessages();
  EXPECT_EQ(log, (std::vector<std::string>{"outer", "second", "outer done"}));
  // "late" was posted after the nested run, so it is left for a later call.
  EXPECT_EQ(app.pending(), 1u);
}

TEST_F(ApplicationTest, AnEscapingErrorIsShownAndTheProgramGoesOn) {
  // EAbort is shown nowhere, while the other errors show with Title and a full stop added. A
  // thrown value that is no exception shows as "Unknown exception.", and the queue goes on to the
  // next event each time.
  app.post([] { throw EConvertError("'x' is not a valid integer value"); });
  app.post([] { throw EAbort(); });
  app.post([] { throw EReadError("Line 3: string expected"); });
  app.post([] { throw 42; });
  app.post([&] { log.push_back("still running"); });
  app.ProcessMessages();
  EXPECT_EQ(log, (std::vector<std::string>{"Demo|'x' is not a valid integer value.", "Demo|Line 3: string expected.",
                                           "Demo|Unknown exception.", "still running"}));

  TObject* seen = nullptr;
  // Once set, OnException receives the escaping exception with the application as sender, and the
  // message keeps its own ending with no full stop added.
  app.OnException = [&](TObject* sender, const std::exception& e) {
    seen = sender;
    log.push_back(std::string("handled: ") + e.what());
  };
  app.post([] { throw EInOutError("disk full!"); });
  app.ProcessMessages();
  EXPECT_EQ(log.back(), "handled: disk full!");
  EXPECT_EQ(seen, &app);
}

TEST_F(ApplicationTest, AFailureWhereNothingMayEscapeIsShownNeverLost) {
  // Unlike a posted event, this message is shown as it is, with no full stop. A callable that does
  // not throw just runs.
  app.report_failure([] { throw EWriteError("Cannot write file \"u.udt\""); });
  app.report_failure([&] { log.push_back("done"); });
  EXPECT_EQ(log, (std::vector<std::string>{"Demo|Cannot write file \"u.udt\"", "done"}));

  // The error display failing too: the error itself still reaches standard error.
  app.OnException = [](TObject*, const std::exception&) { throw std::runtime_error("no display"); };
  ::testing::internal::CaptureStderr();
  // The message goes to standard error as "Title: message" on one line, and report_failure still
  // returns normally.
  app.report_failure([] { throw EWriteError("Cannot write file \"c.cfg\""); });
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "Demo: Cannot write file \"c.cfg\"\n");
}

TEST_F(ApplicationTest, HelpNeedsAHelpFile) {
  // With HelpFile empty, HelpContext returns false and records nothing.
  EXPECT_FALSE(app.HelpContext(100));
  EXPECT_TRUE(app.help_requests.empty());
  app.HelpFile = "lxspell.hlp";
  EXPECT_TRUE(app.HelpContext(100));
  // Once a help file is set, every request is recorded, accepted or not: 100, then 5 and 6, make
  // three entries. With no OnHelp the result is true; with OnHelp set, its answer is returned.
  app.OnHelp = [](const std::string& file, std::int32_t context) { return file == "other.hlp" && context == 5; };
  app.HelpFile = "other.hlp";
  EXPECT_TRUE(app.HelpContext(5));
  EXPECT_FALSE(app.HelpContext(6));
  ASSERT_EQ(app.help_requests.size(), 3u);
  EXPECT_EQ(app.help_requests[0].help_file, "lxspell.hlp");
  EXPECT_EQ(app.help_requests[0].context, 100);
  EXPECT_EQ(app.help_requests[2].context, 6);
}

TEST_F(ApplicationTest, ExecutablePathAndTitle) {
  TApplication fresh;
  const std::string exe = fresh.ExeName();
  EXPECT_TRUE(FileExists(exe)) << exe;
  EXPECT_EQ(exe.front(), '/');
  // A fresh application's Title is the file name of the running test program.
  EXPECT_EQ(fresh.Title, "host_core_tests");
  fresh.set_exe_name("/opt/tool/bin/prog");
  EXPECT_EQ(ExtractFilePath(fresh.ExeName()), "/opt/tool/bin/");
  // Application() returns the same instance on each call.
  EXPECT_EQ(&Application(), &Application());
}

}  // namespace
}  // namespace lx
