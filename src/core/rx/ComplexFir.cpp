#include "core/rx/ComplexFir.h"

#include "core/rx/FirKernel.h"
#include "core/text/TextReading.h"

#include <QFile>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <mutex>

namespace vestra {

namespace {

using Vec4 = float __attribute__((vector_size(16)));

Vec4 LoadLanes(const float* p)
{
    Vec4 v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

// The value of the first "NTaps=" line; the key is matched without regard to case.
bool FindTapCount(const QList<QByteArray>& lines, int* taps)
{
    for (const QByteArray& line : lines) {
        const int eq = line.indexOf('=');
        if (eq < 0 || line.left(eq).compare("NTaps", Qt::CaseInsensitive) != 0) continue;
        bool ok = false;
        *taps = line.mid(eq + 1).trimmed().toInt(&ok, 10);
        return ok;
    }
    return false;
}

// The table for these coefficients: one already in use by another filter
// with the same ones, or a new one.
std::shared_ptr<const ConvolveTable> SharedTable(const float* c, int taps, int lanes)
{
    struct Entry {
        std::vector<float> coefficients;
        int lanes;
        std::weak_ptr<const ConvolveTable> table;
    };
    static std::mutex guard;
    static std::vector<Entry> entries;
    const std::lock_guard lock(guard);
    std::erase_if(entries, [](const Entry& e) { return e.table.expired(); });
    for (const Entry& e : entries)
        if (e.lanes == lanes && std::equal(e.coefficients.begin(), e.coefficients.end(), c, c + taps))
            if (auto table = e.table.lock()) return table;
    auto table = std::make_shared<const ConvolveTable>(c, taps, lanes);
    entries.push_back(Entry{std::vector<float>(c, c + taps), lanes, table});
    return table;
}

}  // namespace

void ComplexFir::SetLength(int n)
{
    HistoryToLine();
    taps = std::clamp(n, 0, LineSize);
    outA = outB = 0;
    position = 0;
    std::fill_n(lineA.begin(), taps, 0.0f);
    std::fill_n(lineB.begin(), taps, 0.0f);
}

void ComplexFir::Filter(float a, float b)
{
    HistoryToLine();
    const int n = taps;
    const int p = position;
    lineA[p] = lineA[p + n] = a;
    lineB[p] = lineB[p + n] = b;
    position = p + 1 >= n ? 0 : p + 1;

    // Eight interleaved partial sums per channel, added in a fixed order at
    // the end: vector instructions, reproducible results.
    const float* c = coefficients.data();
    const float* xa = lineA.data() + position;
    const float* xb = lineB.data() + position;
    Vec4 a0 = {}, a1 = {}, b0 = {}, b1 = {};
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        const Vec4 c0 = LoadLanes(c + i), c1 = LoadLanes(c + i + 4);
        a0 += c0 * LoadLanes(xa + i);
        a1 += c1 * LoadLanes(xa + i + 4);
        b0 += c0 * LoadLanes(xb + i);
        b1 += c1 * LoadLanes(xb + i + 4);
    }
    float sumA[8], sumB[8];
    std::memcpy(sumA, &a0, sizeof a0);
    std::memcpy(sumA + 4, &a1, sizeof a1);
    std::memcpy(sumB, &b0, sizeof b0);
    std::memcpy(sumB + 4, &b1, sizeof b1);
    for (int l = 0; i < n; ++i, ++l) {
        sumA[l] += c[i] * xa[i];
        sumB[l] += c[i] * xb[i];
    }
    float accA = 0;
    float accB = 0;
    for (int l = 0; l < 8; ++l) {
        accA += sumA[l];
        accB += sumB[l];
    }
    outA = accA;
    outB = accB;
}

void ComplexFir::HistoryToScratch()
{
    if (historyInScratch) return;
    // The doubled line holds the latest N inputs contiguously from
    // `position` on, oldest first.
    std::copy_n(lineA.data() + position, taps, scratchA.data());
    std::copy_n(lineB.data() + position, taps, scratchB.data());
    historyInScratch = true;
}

void ComplexFir::HistoryToLine()
{
    if (!historyInScratch) return;
    // As n Filter steps leave the line: the latest N inputs from position 0
    // on, and again from N on.
    const int N = taps;
    position = 0;
    std::copy_n(scratchA.data(), N, lineA.data());
    std::copy_n(scratchA.data(), N, lineA.data() + N);
    std::copy_n(scratchB.data(), N, lineB.data());
    std::copy_n(scratchB.data(), N, lineB.data() + N);
    historyInScratch = false;
}

ComplexFir::Inputs ComplexFir::BlockInputs()
{
    HistoryToScratch();
    return {scratchA.data() + taps, scratchB.data() + taps};
}

bool ComplexFir::StartBlock(int n)
{
    static_assert(ConvolvePadding <= 128);
    const int N = taps;
    if (n == 0) return false;
    if (N == 0) {
        std::fill_n(blockOutA.begin(), n, 0.0f);
        std::fill_n(blockOutB.begin(), n, 0.0f);
        outA = outB = 0;
        return false;
    }
    // The loop reads up to a block of outputs past the inputs; those reads
    // meet zero coefficients and must hold numbers.
    std::fill_n(scratchA.data() + N + n, ConvolvePadding, 0.0f);
    std::fill_n(scratchB.data() + N + n, ConvolvePadding, 0.0f);
    const ConvolveKernel& kernel = Convolve();
    if (!table || table->Taps() != N || table->Lanes() != kernel.lanes)
        table = SharedTable(coefficients.data(), N, kernel.lanes);
    return true;
}

void ComplexFir::FinishBlock(int n)
{
    // The latest N inputs move to the front, for the next block.
    const int N = taps;
    std::copy_n(scratchA.data() + n, N, scratchA.data());
    std::copy_n(scratchB.data() + n, N, scratchB.data());
    outA = blockOutA[n - 1];
    outB = blockOutB[n - 1];
}

void ComplexFir::ConvolveBlock(int n)
{
    // Output j needs the newest N - 1 inputs before input j.
    Convolve().Run(*table, scratchA.data() + 1, scratchB.data() + 1, n, blockOutA.data(), blockOutB.data());
}

void ComplexFir::FilterBlock(const float* a, const float* b, int n)
{
    n = std::clamp(n, 0, BlockSize);
    const Inputs in = BlockInputs();
    std::copy_n(a, n, in.a);
    std::copy_n(b, n, in.b);
    FilterInputs(n);
}

void ComplexFir::FilterInputs(int n)
{
    n = std::clamp(n, 0, BlockSize);
    if (!StartBlock(n)) return;
    ConvolveBlock(n);
    FinishBlock(n);
}

void ComplexFir::FilterInputs(ComplexFir& first, ComplexFir& second, int n)
{
    n = std::clamp(n, 0, BlockSize);
    const bool firstRuns = first.StartBlock(n);
    const bool secondRuns = second.StartBlock(n);
    if (firstRuns && secondRuns && first.table == second.table) {
        const float* const xs[4] = {first.scratchA.data() + 1, first.scratchB.data() + 1, second.scratchA.data() + 1,
                                    second.scratchB.data() + 1};
        float* const outs[4] = {first.blockOutA.data(), first.blockOutB.data(), second.blockOutA.data(),
                                second.blockOutB.data()};
        Convolve().RunFour(*first.table, xs, n, outs);
    } else {
        if (firstRuns) first.ConvolveBlock(n);
        if (secondRuns) second.ConvolveBlock(n);
    }
    if (firstRuns) first.FinishBlock(n);
    if (secondRuns) second.FinishBlock(n);
}

void ComplexFir::FilterBlocks(ComplexFir& first, const float* a1, const float* b1, ComplexFir& second, const float* a2,
                              const float* b2, int n)
{
    n = std::clamp(n, 0, BlockSize);
    const Inputs in1 = first.BlockInputs(), in2 = second.BlockInputs();
    std::copy_n(a1, n, in1.a);
    std::copy_n(b1, n, in1.b);
    std::copy_n(a2, n, in2.a);
    std::copy_n(b2, n, in2.b);
    FilterInputs(first, second, n);
}

void ComplexFir::DelayBlock(const float* a, const float* b, int n, float* delayedA, float* delayedB)
{
    HistoryToLine();
    const int N = taps;
    if (n <= 0) return;
    if (N < 2 || n < N || position < 0 || position >= N) {
        for (int i = 0; i < n; ++i) {
            Delay(a[i], b[i]);
            delayedA[i] = outA;
            delayedB[i] = outB;
        }
        return;
    }
    // Step i writes slot position + i + 1 and reads slot position + i + 2
    // (modulo N): the input of N - 1 steps earlier, from the line for the
    // first N - 1 steps, from the block after that.
    const int lag = N - 1;
    for (int i = 0; i < lag; ++i) {
        const int k = (position + i + 2) % N;
        delayedA[i] = lineA[k];
        delayedB[i] = lineB[k];
    }
    std::copy_n(a, n - lag, delayedA + lag);
    std::copy_n(b, n - lag, delayedB + lag);
    // The line as n steps leave it: the last N inputs in their slots.
    for (int j = n - N; j < n; ++j) {
        const int slot = (position + 1 + j) % N;
        lineA[slot] = a[j];
        lineB[slot] = b[j];
    }
    position = (position + n) % N;
    outA = delayedA[n - 1];
    outB = delayedB[n - 1];
}

ComplexFir::LoadResult ComplexFir::Load(const QString& path, QString* reason)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return LoadResult::Missing;
    const QList<QByteArray> lines = ReadTextLines(file);

    auto damaged = [reason](const QString& why) {
        if (reason) *reason = why;
        return LoadResult::Damaged;
    };
    int n = 0;
    if (!FindTapCount(lines, &n) || n < 1 || n > MaxFilterTaps)
        return damaged(QStringLiteral("NTaps must be a whole number from 1 to %1").arg(MaxFilterTaps));
    if (lines.size() < n + 1)
        return damaged(
            QStringLiteral("it declares %1 taps but holds only %2 coefficient lines").arg(n).arg(lines.size() - 1));
    std::array<float, LineSize> read{};
    for (int i = 0; i < n; ++i) {
        const std::optional<double> value = ReadNumber(std::string_view(lines[i + 1].constData(), lines[i + 1].size()));
        if (!value || std::abs(*value) > std::numeric_limits<float>::max())
            return damaged(QStringLiteral("coefficient line %1 is not a finite number").arg(i + 2));
        read[i] = static_cast<float>(*value);
        if (std::abs(read[i]) > MaxCoefficient)
            return damaged(QStringLiteral("coefficient line %1 lies beyond %2").arg(i + 2).arg(MaxCoefficient));
    }

    HistoryToLine();
    taps = n;
    if (position >= n) position = 0;
    std::fill_n(lineA.begin(), n, 0.0f);
    std::fill_n(lineB.begin(), n, 0.0f);
    coefficients = read;
    table.reset();
    return LoadResult::Loaded;
}

}  // namespace vestra
