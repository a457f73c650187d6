/*
 * Runs one FIR filter on two channels at once (a and b), with one tap count, position and
 * coefficient set shared by both. SetLength or Load sets the length and clears the delay lines.
 * Each Filter or Delay call takes one sample pair and leaves the result in outA and outB. Load
 * reads a text file and changes nothing unless the whole file is usable.
 */
#include "rx/ComplexFir.h"

#include "rx/TextNumbers.h"

#include <QFile>

#include <algorithm>
#include <cmath>

namespace vestra {

namespace {

// Lines of a text file as a line list reads them: CR LF or LF endings, no
// empty entry after a final line break.
QList<QByteArray> ReadLines(QFile& file)
{
    QList<QByteArray> lines = file.readAll().split('\n');
    // Only one trailing empty entry is dropped. "a\r\nb\n" splits into "a\r", "b" and "", and ends
    // as "a", "b".
    if (!lines.isEmpty() && lines.back().isEmpty()) lines.removeLast();
    for (QByteArray& line : lines)
        if (line.endsWith('\r')) line.chop(1);
    return lines;
}

// The value of the first "NTaps=" line; the key is matched without regard to case.
bool FindTapCount(const QList<QByteArray>& lines, int* taps)
{
    for (const QByteArray& line : lines) {
        const int eq = line.indexOf('=');
        // The key must be exactly "NTaps" with no spaces before the "=", although the value is
        // trimmed. The first matching line decides, so a bad value there gives false even if a
        // later line would parse.
        if (eq < 0 || line.left(eq).compare("NTaps", Qt::CaseInsensitive) != 0) continue;
        bool ok = false;
        *taps = line.mid(eq + 1).trimmed().toInt(&ok, 10);
        return ok;
    }
    return false;
}

}  // namespace

// Clears only the first `taps` entries of each line, which are the entries that Delay and Load's
// readers index.
void ComplexFir::SetLength(int n)
{
    taps = std::clamp(n, 0, LineSize);
    outA = outB = 0;
    position = 0;
    std::fill_n(lineA.begin(), taps, 0.0f);
    std::fill_n(lineB.begin(), taps, 0.0f);
}

void ComplexFir::Filter(float a, float b)
{
    const int n = taps;
    const int p = position;
    // Each sample is stored twice, n entries apart. The n entries from position on are then always
    // the last n samples in order, oldest first, with no wrap inside the loop. For example, with n
    // = 3 and p = 2, the sample goes to entries 2 and 5, position becomes 0, and the window is
    // entries 0..2, with the newest sample in entry 2.
    lineA[p] = lineA[p + n] = a;
    lineB[p] = lineB[p + n] = b;
    position = p + 1 >= n ? 0 : p + 1;

    // Eight interleaved partial sums, added in a fixed order, so that the
    // compiler can use vector instructions and the result stays reproducible.
    constexpr int Lanes = 8;
    float sumA[Lanes] = {};
    float sumB[Lanes] = {};
    const float* c = coefficients.data();
    const float* xa = lineA.data() + position;
    const float* xb = lineB.data() + position;
    int i = 0;
    // Coefficient n-1 meets the newest sample and coefficient 0 the oldest. With taps = 0 no term
    // is added and the output is 0.
    for (; i + Lanes <= n; i += Lanes)
        for (int l = 0; l < Lanes; ++l) {
            sumA[l] += c[i + l] * xa[i + l];
            sumB[l] += c[i + l] * xb[i + l];
        }
    // The up to seven leftover taps go into lanes 0, 1 and so on.
    for (int l = 0; i < n; ++i, ++l) {
        sumA[l] += c[i] * xa[i];
        sumB[l] += c[i] * xb[i];
    }
    float accA = 0;
    float accB = 0;
    for (int l = 0; l < Lanes; ++l) {
        accA += sumA[l];
        accB += sumB[l];
    }
    outA = accA;
    outB = accB;
}

// Keeps a single copy per sample, unlike Filter. The output is the entry after the one just
// written, that is, the sample taps-1 calls ago. With taps = 4 the output is the input from three
// calls earlier.
void ComplexFir::Delay(float a, float b)
{
    if (++position >= taps) position = 0;
    lineA[position] = a;
    lineB[position] = b;
    int k = position + 1;
    if (k >= taps) k = 0;
    outA = lineA[k];
    outB = lineB[k];
}

ComplexFir::LoadResult ComplexFir::Load(const QString& path, QString* reason)
{
    QFile file(path);
    // No reason is set when the file cannot be opened, only for Damaged.
    if (!file.open(QIODevice::ReadOnly)) return LoadResult::Missing;
    const QList<QByteArray> lines = ReadLines(file);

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
    // Read into a local array first, so a bad line leaves the filter's current coefficients and
    // length untouched.
    std::array<float, LineSize> read{};
    for (int i = 0; i < n; ++i) {
        read[i] = static_cast<float>(LeadingNumber(lines[i + 1]));
        if (!std::isfinite(read[i]))
            return damaged(QStringLiteral("coefficient line %1 is not a finite number").arg(i + 2));
    }

    taps = n;
    // The position is kept when it still lies inside the new length.
    if (position >= n) position = 0;
    std::fill_n(lineA.begin(), n, 0.0f);
    std::fill_n(lineB.begin(), n, 0.0f);
    coefficients = read;
    return LoadResult::Loaded;
}

}  // namespace vestra
