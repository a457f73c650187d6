// A damaged callbook page, looked up with a call sign taken from its first
// bytes.
#include "FuzzInput.h"

#include "core/aids/Callbook.h"
#include "core/text/TextEncoding.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace vestra;
    const QByteArray bytes = fuzz::Bytes(data, size);
    const QString path = fuzz::WriteInput(QStringLiteral("callbook.htm"), bytes);
    const auto lines = LoadCallbook(path);
    if (!lines) return 0;
    const QString key = CallbookKey(FromCp1252(bytes.left(12)));
    if (key.isEmpty()) return 0;
    if (const auto entry = FindInCallbook(*lines, key)) DescribeCallbookEntry(*entry);
    return 0;
}
