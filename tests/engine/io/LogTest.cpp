#include "engine/io/Log.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/io/TestLogSink.h"

namespace volley {
namespace {

// Log's switches are process-wide; each test starts from the defaults and puts back what it found.
class LogTest : public testing::Test {
protected:
    void SetUp() override {
        // The old values must be read before the defaults are set, or TearDown would restore the
        // defaults instead.
        bWasStderr = Log::IsStderrEnabled();
        bWasVerbose = Log::IsVerbose();
        Log::SetStderr(true);
        Log::SetVerbose(false);
    }
    void TearDown() override {
        Log::SetStderr(bWasStderr);
        Log::SetVerbose(bWasVerbose);
    }

private:
    bool bWasStderr = true;
    bool bWasVerbose = false;
};

TEST_F(LogTest, WritesOneChannelPrefixedLinePerCallToStderr) {
    testing::internal::CaptureStderr();
    Log::Info("hello");
    Log::Warning("careful");
    Log::Error("broken: 42%");
    // An empty text still gives a full line, with its prefix and the space after it.
    Log::Write(LogChannel::LC_Warning, "");
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "[info] hello\n[warning] careful\n[error] broken: 42%\n[warning] \n");
}

TEST_F(LogTest, EveryLineOfAMessageCarriesItsTag) {
    testing::internal::CaptureStderr();
    Log::Warning("An error occured while decrypting the saved file for: Coins.\nError: File destroyed");
    Log::Error("first\n\nthird\n");
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "[warning] An error occured while decrypting the saved file for: Coins.\n"
              "[warning] Error: File destroyed\n"
              "[error] first\n[error] \n[error] third\n[error] \n");
}

TEST_F(LogTest, SinksGetAMessageOfSeveralLinesWhole) {
    TestLogSink sink;
    Log::Warning("one\ntwo");
    ASSERT_EQ(sink.Lines().size(), 1u);
    EXPECT_EQ(sink.Lines()[0].text, "one\ntwo");
}

TEST_F(LogTest, VerboseLinesAppearOnlyWhenEnabled) {
    TestLogSink sink;
    Log::Verbose("hidden");
    Log::SetVerbose(true);
    Log::Verbose("shown");
    ASSERT_EQ(sink.Lines().size(), 1u);
    // Verbose has no channel of its own here; its lines arrive as LC_Info.
    EXPECT_EQ(sink.Lines()[0].channel, LogChannel::LC_Info);
    EXPECT_EQ(sink.Lines()[0].text, "shown");
}

TEST_F(LogTest, TestLogSinkRecordsAndAnswersQueries) {
    TestLogSink sink;
    Log::Info("loaded level 3");
    Log::Warning("missing sound \"hit\"");
    Log::Warning("missing sound \"miss\"");
    EXPECT_EQ(sink.Count(LogChannel::LC_Warning), 2);
    EXPECT_EQ(sink.Count(LogChannel::LC_Error), 0);
    EXPECT_TRUE(sink.Contains("level 3"));
    EXPECT_TRUE(sink.Contains(LogChannel::LC_Warning, "\"miss\""));
    EXPECT_FALSE(sink.Contains(LogChannel::LC_Error, "missing"));
    EXPECT_FALSE(sink.Contains("level 4"));
    sink.Clear();
    EXPECT_TRUE(sink.Lines().empty());
}

TEST_F(LogTest, TestLogSinkSilencesStderrUntilTheLastOneGoes) {
    testing::internal::CaptureStderr();
    {
        TestLogSink outer;
        {
            TestLogSink inner;
            Log::Error("both");
            EXPECT_EQ(inner.Lines().size(), 1u);
        }
        // The inner sink has gone, but the outer one lives on. Turning stderr back on at this
        // point would let "outer only" into the captured text.
        EXPECT_FALSE(Log::IsStderrEnabled());
        Log::Error("outer only");
        EXPECT_EQ(outer.Lines().size(), 2u);
    }
    EXPECT_TRUE(Log::IsStderrEnabled());
    Log::Error("after");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "[error] after\n");
}

// Removes a sink (possibly itself) when it receives its first line.
class RemovingSink final : public LogSink {
public:
    explicit RemovingSink(LogSink* sinkToRemove) : victim(sinkToRemove) {}
    void Write(LogChannel, std::string_view text) override {
        // The line is stored before any removal, so a sink that removes itself still keeps the
        // line that set it off.
        received.emplace_back(text);
        if (victim) Log::RemoveSink(victim);
        // Clearing the pointer limits the removal to the first line.
        victim = nullptr;
    }
    std::vector<std::string> received;

private:
    LogSink* victim;
};

TEST_F(LogTest, SinksMayRemoveSinksWhileALineIsWritten) {
    TestLogSink recorder;   // registered first, so it sees every line
    RemovingSink later(nullptr);
    RemovingSink remover(&later);
    // Taking its own address in its initializer is valid, as the constructor just stores the
    // pointer.
    RemovingSink self(&self);
    Log::AddSink(&remover);   // walked in the order added: remover takes out later before its turn
    Log::AddSink(&later);
    Log::AddSink(&self);
    Log::AddSink(&self);   // adding twice registers once

    Log::Info("first");
    Log::Info("second");
    EXPECT_EQ(remover.received, (std::vector<std::string>{"first", "second"}));
    EXPECT_TRUE(later.received.empty()) << "removed during the line before its turn";
    EXPECT_EQ(self.received, (std::vector<std::string>{"first"}));
    EXPECT_EQ(recorder.Lines().size(), 2u);
    // The other two have already been removed. This one is still registered and is about to go out
    // of scope.
    Log::RemoveSink(&remover);
}

} // namespace
} // namespace volley
