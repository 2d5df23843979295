// Text a user types into the toolbar: colours as RGB hex and stroke widths.
// The input is the text as UTF-8.

#include "fuzz_support.h"

#include "document/rgba.h"
#include "document/value_scales.h"

#include <QLocale>

#include <algorithm>
#include <cmath>
#include <optional>

namespace quibbet {
namespace {

// Accepts ASCII digits and letters only and returns -1 for the rest, so digits from other scripts
// are refused. As an example, u'c' gives 12.
int hexDigit(QChar c) {
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    return -1;
}

// What a colour field accepts: surrounding white space, an optional "#", then
// six characters that are either six hexadecimal digits or a sign and five.
// A minus may only stand before zero, which it leaves zero.
std::optional<quint32> expectedColour(QStringView text) {
    QStringView rest = text.trimmed();
    if (rest.startsWith(u'#'))
        rest = rest.mid(1);
    // The length is tested while the sign is still in place, so a sign uses up one of the six
    // characters: "#+12345" passes and gives 0x12345.
    if (rest.size() != 6)
        return std::nullopt;
    const bool minus = rest.front() == u'-';
    if (minus || rest.front() == u'+')
        rest = rest.mid(1);
    quint32 value = 0;
    for (const QChar c : rest) {
        const int digit = hexDigit(c);
        if (digit < 0)
            return std::nullopt;
        // At most six digits get here, so the value ends no higher than 0xFFFFFF and cannot
        // overflow.
        value = value * 16 + quint32(digit);
    }
    // "-00000" gets through as 0, while "-00001" is refused here.
    if (minus && value != 0)
        return std::nullopt;
    return value;
}

// Compares RGBA::fromHex with the separate reading in expectedColour: first whether both accept
// the text, then the colour itself, then whether its canonical spelling reads back. The later
// steps use *expected without testing it, relying on the first check that both results are present
// together.
void checkColour(const QString& text) {
    const std::optional<RGBA> colour = RGBA::fromHex(text);
    const std::optional<quint32> expected = expectedColour(text);
    QUIBBET_FUZZ_CHECK(colour.has_value() == expected.has_value(),
                       fuzz::shown(text) +
                           (colour ? QStringLiteral(" was accepted as ") + colour->hexString()
                                   : QStringLiteral(" was refused")));
    if (!colour)
        return;
    // %06X pads with zeros and writes capitals, so "2c1b17" and "  #2C1B17 " must both come out as
    // "#2C1B17".
    const QString hex = QString::asprintf("#%06X", unsigned(*expected));
    QUIBBET_FUZZ_CHECK(colour->hexString() == hex && colour->alpha == 1,
                       fuzz::shown(text) + QStringLiteral(" gave ") + colour->hexString());
    QUIBBET_FUZZ_CHECK(RGBA::fromHex(hex) == colour, hex + QStringLiteral(" does not read back"));
}

// Plain decimal numbers ("12", "-3.5", ".5", "7.") with surrounding white
// space: the forms every user types, which must always be accepted.
std::optional<double> plainDecimal(QStringView text) {
    const QStringView number = text.trimmed();
    qsizetype i = 0;
    if (i < number.size() && (number[i] == u'+' || number[i] == u'-'))
        ++i;
    // Counts digits on both sides of the point, so ".5" and "7." pass while "." or a lone sign
    // does not.
    qsizetype digits = 0;
    bool point = false;
    for (; i < number.size(); ++i) {
        if (number[i] >= u'0' && number[i] <= u'9')
            ++digits;
        else if (number[i] == u'.' && !point)
            point = true;
        else
            return std::nullopt;
    }
    // An empty result here means that no exact width is expected, not that the text must be
    // refused. The limit of 30 digits also keeps the value far inside the range of a double.
    if (digits == 0 || digits > 30)
        return std::nullopt;
    bool ok = false;
    const double value = QLocale::c().toDouble(number, &ok);
    return ok ? std::optional<double>(value) : std::nullopt;
}

// Applies three rules that do not depend on each other: an accepted width must be a whole number
// in range, a plain decimal must be accepted with the exact expected width, and text with foreign
// characters must be refused. Spellings such as "1e3" or "inf" fall between the last two, so only
// the first rule covers them.
void checkStrokeWidth(const QString& text) {
    const std::optional<double> width = ToolbarStrokeValue::parsed(text);
    if (width) {
        QUIBBET_FUZZ_CHECK(std::isfinite(*width) && *width == std::round(*width) &&
                               *width >= ToolbarStrokeValue::range.lower &&
                               *width <= ToolbarStrokeValue::range.upper,
                           fuzz::shown(text) + QStringLiteral(" gave ") + QString::number(*width));
        // QString::number writes six significant digits by default, so this round trip needs a
        // range whose whole numbers have no more than that.
        QUIBBET_FUZZ_CHECK(ToolbarStrokeValue::parsed(QString::number(*width)) == width,
                           QString::number(*width) + QStringLiteral(" does not read back"));
    }
    if (const std::optional<double> plain = plainDecimal(text)) {
        // Halves round away from zero, then the range applies.
        const double whole = std::round(*plain);
        const double expected =
            std::clamp(whole, ToolbarStrokeValue::range.lower, ToolbarStrokeValue::range.upper);
        // An empty width compares unequal to every number, so a refused plain decimal fails here
        // too.
        QUIBBET_FUZZ_CHECK(width == expected, fuzz::shown(text) + QStringLiteral(" should give ") +
                                                  QString::number(expected));
        // Takes the number before it is rounded or clamped for the width, so negative and very
        // large input must also land on a listed strength. The search compares doubles exactly.
        const double strength = BlurStrengthValue::rounded(*plain);
        QUIBBET_FUZZ_CHECK(std::find(BlurStrengthValue::values.begin(),
                                     BlurStrengthValue::values.end(),
                                     strength) != BlurStrengthValue::values.end(),
                           fuzz::shown(text));
    }
    // Anything outside what a C-locale floating-point number can be spelt
    // with, white space aside, is never a width.
    const QString inner = text.trimmed();
    // ASCII letters count as possible parts of a number because of exponents, "0x", "inf" and
    // "nan". The comma in "1,5", a space between digits or a digit outside ASCII makes the text
    // foreign.
    const bool foreign = std::any_of(inner.begin(), inner.end(), [](QChar c) {
        return !(c.isLetterOrNumber() && c.unicode() < 0x80) && c != u'.' && c != u'+' && c != u'-';
    });
    if (foreign)
        QUIBBET_FUZZ_CHECK(!width, fuzz::shown(text) + QStringLiteral(" was accepted"));
}

std::vector<fuzz::Seed> seeds() {
    // One literal is written in two pieces because a hexadecimal escape takes in every hex digit
    // after it; joined up, \x91 would swallow the 23456 as well.
    const char* texts[] = {
        "#2C1B17",
        "2c1b17",
        "  #ffffff\t",
        "#-00000",
        "-00001",
        "-FFFFF",
        "+FFFFF",
        "#+12345",
        "--1234",
        "#12345",
        "#1234567",
        "0x1234",
        "#12 345",
        ("\xEF\xBC\x91"
         "23456"),
        "7",
        " 7.5 ",
        "-3",
        "1e3",
        "0x10",
        "inf",
        "nan",
        "24.5",
        "0.49",
        "1,5",
        "\xD9\xA1",
    };
    std::vector<fuzz::Seed> result;
    int n = 0;
    // Names count from 1 in list order, so an entry inserted in the middle renames those after it.
    for (const char* text : texts)
        result.push_back({QStringLiteral("text-%1").arg(++n), QByteArray(text)});
    return result;
}

} // namespace
} // namespace quibbet

extern "C" int LLVMFuzzerInitialize(int*, char*** argv) {
    quibbet::fuzz::initialize((*argv)[0], quibbet::fuzz::Application::none, quibbet::seeds);
    return 0;
}

// Malformed UTF-8 becomes replacement characters, so any bytes make a usable string, and passing
// the size keeps embedded zero bytes. Both checks see each input, since a text such as "123456"
// reads as a colour and as a number.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QString text =
        QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    quibbet::checkColour(text);
    quibbet::checkStrokeWidth(text);
    return 0;
}
