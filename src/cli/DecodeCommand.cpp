#include "cli/Commands.h"

#include <cstdio>

namespace vestra::cli {

int RunDecode(const QStringList&)
{
    std::fputs("vestra-cli: decode is not available in this build\n", stderr);
    return 2;
}

}  // namespace vestra::cli
