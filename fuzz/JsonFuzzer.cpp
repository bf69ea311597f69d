// Parses arbitrary text as JSON; whatever parses must write out and parse back the same.
#include <corvalind/cloud/common/OrderedJson.h>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::optional<QCborValue> value =
        cv::cloud::json::parse(QByteArrayView(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    if (!value)
        return 0;
    const QByteArray written = cv::cloud::json::serialize(*value);
    const std::optional<QCborValue> again = cv::cloud::json::parse(written);
    if (!again || cv::cloud::json::serialize(*again) != written)
        std::abort();
    return 0;
}
