/*
 * Table-driven tests of CaptureBacklog, a bounded first-in first-out store of sample bytes. Each
 * case runs a list of Append, Take and Clear steps. Samples are numbered in order, so every byte
 * taken can be compared with expected ranges of numbers, showing which samples were dropped on
 * overflow. After each step the size is checked against the bound and the step's effect, and every
 * case ends fully drained.
 */
#include "core/audio/CaptureBacklog.h"

#include <gtest/gtest.h>

#include <vector>

namespace vestra::test {
namespace {

// Samples are numbered in the order the device delivers them; the backlog
// holds ten of them.
constexpr int Capacity = 10;

struct Step {
    enum Kind { Append, Take, Clear } kind;
    int count = 0;  // samples appended, or the size of the buffer taken into
};

struct Range {
    int from, to;  // sample numbers, `to` excluded
};

struct BacklogCase {
    const char* name;
    std::vector<Step> steps;
    std::vector<Range> taken;  // every sample taken, in order
};

// Lets gtest print a case by its name instead of its raw bytes.
void PrintTo(const BacklogCase& c, std::ostream* os)
{
    *os << c.name;
}

// In OverflowAfterWrapping, 0–6 are appended and 0–4 taken, leaving 5 and 6. Appending 7–18 would
// hold 14, so the bound of ten keeps 9–18. In OneAppendLonger, 0–2 then 3–27 keep only 18–27.
const BacklogCase backlogCases[] = {
    {"FillsAndDrainsInOrder", {{Step::Append, 4}, {Step::Append, 3}, {Step::Take, 5}, {Step::Take, 5}}, {{0, 7}}},
    {"DrainsIntoBuffersOfVariousSizes",
     {{Step::Append, 9}, {Step::Take, 1}, {Step::Take, 3}, {Step::Take, 0}, {Step::Take, 256}},
     {{0, 9}}},
    {"FullToTheBoundKeepsEverything", {{Step::Append, 10}, {Step::Take, 20}}, {{0, 10}}},
    {"OneOverTheBoundDropsTheOldest", {{Step::Append, 10}, {Step::Append, 1}, {Step::Take, 20}}, {{1, 11}}},
    {"WrapsRoundTheEnd", {{Step::Append, 7}, {Step::Take, 5}, {Step::Append, 6}, {Step::Take, 20}}, {{0, 13}}},
    {"OverflowAfterWrappingDropsTheOldest",
     {{Step::Append, 7}, {Step::Take, 5}, {Step::Append, 12}, {Step::Take, 20}},
     {{0, 5}, {9, 19}}},
    {"OneAppendLongerThanTheBoundKeepsItsNewest",
     {{Step::Append, 3}, {Step::Append, 25}, {Step::Take, 20}},
     {{18, 28}}},
    {"ClearedHoldsNothingOld", {{Step::Append, 5}, {Step::Clear}, {Step::Append, 3}, {Step::Take, 20}}, {{5, 8}}},
    {"EmptyGivesNothing", {{Step::Take, 4}, {Step::Append, 2}, {Step::Take, 4}, {Step::Take, 4}}, {{0, 2}}},
};

class Backlog : public ::testing::TestWithParam<BacklogCase> {};

TEST_P(Backlog, HandsOverTheHeldSamplesOldestFirst)
{
    CaptureBacklog backlog(Capacity);
    int next = 0;
    std::vector<uint8_t> taken;
    for (const Step& step : GetParam().steps) {
        switch (step.kind) {
            case Step::Append: {
                std::vector<uint8_t> samples;
                // Numbering stays well below 256, so a byte's value is its sample number.
                for (int i = 0; i < step.count; ++i) samples.push_back(static_cast<uint8_t>(next++));
                backlog.Append(samples.data(), step.count);
                // The bound holds even within one oversized append.
                EXPECT_LE(backlog.Size(), Capacity);
                break;
            }
            case Step::Take: {
                // A guard byte past the buffer shows a write beyond it.
                std::vector<uint8_t> buffer(static_cast<size_t>(step.count) + 1, 0xEE);
                const int before = backlog.Size();
                // Take fills at most count bytes and returns how many: 9 held into a buffer of 3
                // gives 3, and a buffer of 0 gives 0.
                const int n = backlog.Take(buffer.data(), step.count);
                EXPECT_EQ(n, std::min(before, step.count));
                EXPECT_EQ(backlog.Size(), before - n);
                EXPECT_EQ(buffer.back(), 0xEE);
                // Only the n bytes actually written join the taken stream.
                taken.insert(taken.end(), buffer.begin(), buffer.begin() + n);
                break;
            }
            case Step::Clear:
                backlog.Clear();
                EXPECT_EQ(backlog.Size(), 0);
                break;
        }
    }
    std::vector<uint8_t> expected;
    for (const Range& r : GetParam().taken)
        for (int i = r.from; i < r.to; ++i) expected.push_back(static_cast<uint8_t>(i));
    EXPECT_EQ(taken, expected);
    EXPECT_EQ(backlog.Size(), 0);
}

// The case names become the test names.
INSTANTIATE_TEST_SUITE_P(CaptureBacklog, Backlog, ::testing::ValuesIn(backlogCases),
                         [](const ::testing::TestParamInfo<BacklogCase>& info) { return info.param.name; });

}  // namespace
}  // namespace vestra::test
