#include "cli/Commands.h"

#include <cstdio>

namespace vestra::cli {

int RunEncode(const QStringList&)
{
    std::fputs("vestra-cli: encode is not available in this build\n", stderr);
    return 2;
}

}  // namespace vestra::cli
