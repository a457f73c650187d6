#include "core/rx/ComplexFir.h"

#include "core/text/TextReading.h"

#include <QFile>

#include <algorithm>
#include <cmath>
#include <limits>
#include <cstring>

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

}  // namespace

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
    }

    taps = n;
    if (position >= n) position = 0;
    std::fill_n(lineA.begin(), n, 0.0f);
    std::fill_n(lineB.begin(), n, 0.0f);
    coefficients = read;
    return LoadResult::Loaded;
}

}  // namespace vestra
