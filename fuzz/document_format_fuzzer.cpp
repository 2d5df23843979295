// The editable document reader. The input is a whole document text. Whatever
// it holds, reading either fails with the format's own error or gives records
// that write back to a text that reads as the very same records.

#include "fuzz_support.h"

#include "document_samples.h"
#include "storage/document_format.h"

namespace quibbet {
namespace {

void check(const QByteArray& text) {
    DocumentFormat::Parsed parsed;
    try {
        parsed = DocumentFormat::fromJson(text);
    } catch (const DocumentFormatError& error) {
        QUIBBET_FUZZ_CHECK(error.kind() != DocumentFormatError::Kind::unwritable, error.message());
        return;
    }
    QUIBBET_FUZZ_CHECK(DocumentFormat::isImageFileName(parsed.imageFileName),
                       fuzz::shown(parsed.imageFileName));
    const QByteArray written = DocumentFormat::toJson(parsed.document, parsed.imageFileName);
    DocumentFormat::Parsed again;
    try {
        again = DocumentFormat::fromJson(written);
    } catch (const DocumentFormatError& error) {
        fuzz::fail("a document read does not read back once written", error.message());
    }
    QUIBBET_FUZZ_CHECK(again.document == parsed.document &&
                           again.imageFileName == parsed.imageFileName,
                       fuzz::shown(written.left(400)));
}

std::vector<fuzz::Seed> seeds() {
    std::vector<fuzz::Seed> result;
    for (const auto& [name, document] : test::sampleDocuments()) {
        result.push_back({QStringLiteral("document-") + QString::fromUtf8(name),
                          DocumentFormat::toJson(document, QStringLiteral("image-1.png"))});
    }
    result.push_back(
        {QStringLiteral("document-newer"), R"({"format": "quibbet.document", "version": 2})"});
    result.push_back({QStringLiteral("document-deep"), QByteArray(64, '[')});
    return result;
}

} // namespace
} // namespace quibbet

extern "C" int LLVMFuzzerInitialize(int*, char*** argv) {
    quibbet::fuzz::initialize((*argv)[0], quibbet::fuzz::Application::none, quibbet::seeds);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    quibbet::check(QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    return 0;
}
