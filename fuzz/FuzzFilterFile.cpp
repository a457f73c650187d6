// A damaged filter file: refused with a reason, or loaded and then able to
// filter a full-scale signal without overflowing anything.
#include "FuzzInput.h"

#include "core/rx/QuadratureMixer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace vestra;
    QuadratureMixer mixer(122);
    const QString name = FilterFileName(fuzz::Folder(), mixer.bandwidth, 2).mid(fuzz::Folder().size());
    fuzz::WriteInput(name, fuzz::Bytes(data, size));
    QString path, reason;
    if (mixer.LoadFilter(fuzz::Folder(), 2, &path, &reason) != ComplexFir::LoadResult::Loaded) return 0;
    mixer.SetFrequency(1000.0f);
    for (int i = 0; i < 1024; ++i) mixer.Process((i & 1) ? 127 : -128);
    return 0;
}
