/*
 * Turns a hand-over into bytes for the running instance and back. encoded() and decode() both ask
 * problemOf(), so the same rules hold on either side; decode() checks the framing field by field
 * before that. `image` is not part of the message. Reasons for a refusal are string literals, so
 * nobody has to free them.
 */
#include "shell/hand_over.h"

#include <QStringDecoder>
#include <QtEndian>

#include <algorithm>

namespace quibbet {

namespace {

constexpr qsizetype lengthBytes = 4;

// The numbers are part of the wire form and also index seen[] in decode(). A new tag needs a slot
// there and a place in the range check.
enum class Tag : quint8 {
    path = 1,
    notOpened = 2,
    activationToken = 3,
    startupId = 4,
};

void appendLength(QByteArray& out, qsizetype length) {
    char bytes[lengthBytes];
    // Most significant byte first: 300 becomes 00 00 01 2C.
    qToBigEndian<quint32>(quint32(length), bytes);
    out.append(bytes, lengthBytes);
}

void appendField(QByteArray& out, Tag tag, const QByteArray& value) {
    out.append(char(tag));
    appendLength(out, value.size());
    out.append(value);
}

bool needsPath(HandOver::Kind kind) {
    return kind == HandOver::Kind::file || kind == HandOver::Kind::standardInputImage;
}

const char* utf8Problem(const QByteArray& bytes, QString* text) {
    // NUL is valid UTF-8, so the decoder would let it pass.
    if (bytes.contains('\0')) {
        return "a text holds a NUL byte";
    }
    // Stateless makes a sequence cut off at the end an error instead of keeping it for a next
    // call. The assignment below does the decoding, so hasError() has to be asked after it.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    *text = decoder.decode(bytes);
    return decoder.hasError() ? "a text is not UTF-8" : nullptr;
}

const char* pathProblem(const QString& path, bool wanted) {
    if (!wanted) {
        return path.isEmpty() ? nullptr : "a path comes with a kind that takes none";
    }
    // Limits count UTF-8 bytes, as sent, not characters: "é" counts as 2. An empty path gets past
    // this test and fails the next one.
    if (path.toUtf8().size() > HandOver::maximumPathBytes) {
        return "the path is longer than a path may be";
    }
    if (!path.startsWith(QLatin1Char('/'))) {
        return "the path is not absolute";
    }
    return nullptr;
}

const char* nameProblem(const QString& name) {
    if (name.isEmpty() || name.toUtf8().size() > HandOver::maximumNameBytes ||
        name.contains(QLatin1Char('/'))) {
        return "a file name that was not opened is not a file name";
    }
    return nullptr;
}

} // namespace

// Tokens go to the window system as they are: printable ASCII only.
bool HandOver::acceptsToken(const QByteArray& token) {
    // An empty token passes and stands for none. Bytes from 0x80 up fail whether char is signed or
    // not.
    return token.size() <= maximumTokenBytes &&
           std::all_of(token.begin(), token.end(), [](char c) { return c > ' ' && c < 0x7f; });
}

const char* HandOver::problemOf(const HandOver& handOver) {
    // decode() casts whatever byte it finds to Kind, so the range is tested here on the plain
    // number.
    const auto kind = quint8(handOver.kind);
    if (kind < quint8(Kind::show) || kind > quint8(Kind::capture)) {
        return "the kind is not one this Quibbet knows";
    }
    if (handOver.path.contains(QChar(0))) {
        return "a text holds a NUL byte";
    }
    if (const char* problem = pathProblem(handOver.path, needsPath(handOver.kind))) {
        return problem;
    }
    if (handOver.notOpened.size() > maximumNotOpened) {
        return "too many files that were not opened";
    }
    for (const QString& name : handOver.notOpened) {
        if (name.contains(QChar(0))) {
            return "a text holds a NUL byte";
        }
        if (const char* problem = nameProblem(name)) {
            return problem;
        }
    }
    if (!acceptsToken(handOver.activationToken) || !acceptsToken(handOver.startupId)) {
        return "a token is not one the window system takes";
    }
    return nullptr;
}

QByteArray HandOver::encoded() const {
    if (problemOf(*this) != nullptr) {
        return {};
    }
    QByteArray body;
    body.append(char(version));
    body.append(char(kind));
    // Empty values are left out, and decode() then keeps the member's empty default.
    if (!path.isEmpty()) {
        appendField(body, Tag::path, path.toUtf8());
    }
    for (const QString& name : notOpened) {
        appendField(body, Tag::notOpened, name.toUtf8());
    }
    if (!activationToken.isEmpty()) {
        appendField(body, Tag::activationToken, activationToken);
    }
    if (!startupId.isEmpty()) {
        appendField(body, Tag::startupId, startupId);
    }
    // Under the present limits a body reaches at most 2 + (5 + 16384) + 32 × (5 + 255) + 2 × (5 +
    // 512) = 25745 bytes; this check matters once those limits grow.
    if (body.size() > maximumBodyBytes) {
        return {};
    }
    QByteArray message;
    appendLength(message, body.size());
    return message + body;
}

// `problem` must point to a variable; it is written only on refusal.
std::optional<HandOver> HandOver::decode(const QByteArray& body, const char** problem) {
    const auto refuse = [problem](const char* why) {
        *problem = why;
        return std::nullopt;
    };
    if (body.size() < 2) {
        return refuse("the message is too short to say what it hands over");
    }
    if (quint8(body.at(0)) != version) {
        return refuse("the message is of a version this Quibbet does not read");
    }
    HandOver handOver;
    handOver.kind = Kind(quint8(body.at(1)));
    // Tags start at 1, so slot 0 stays unused.
    bool seen[5] = {};
    qsizetype at = 2;
    while (at < body.size()) {
        if (body.size() - at < 1 + lengthBytes) {
            return refuse("a field is cut short");
        }
        const auto tag = quint8(body.at(at));
        const quint32 length = qFromBigEndian<quint32>(body.constData() + at + 1);
        at += 1 + lengthBytes;
        // Tested before `at` moves, so a huge claimed length cannot carry it past the end. In a
        // 10-byte body the first field's value starts at 7, leaving 3 bytes: a length of 4 is
        // refused.
        if (length > quint32(body.size() - at)) {
            return refuse("a field is cut short");
        }
        const QByteArray value = body.mid(at, qsizetype(length));
        at += qsizetype(length);
        // Must come before seen[tag], which has no slot for larger tags.
        if (tag < quint8(Tag::path) || tag > quint8(Tag::startupId)) {
            return refuse("a field is not one this Quibbet knows");
        }
        if (seen[tag] && Tag(tag) != Tag::notOpened) {
            return refuse("a field appears twice");
        }
        seen[tag] = true;
        QString text;
        switch (Tag(tag)) {
        case Tag::path:
            if (const char* why = utf8Problem(value, &text)) {
                return refuse(why);
            }
            // problemOf() accepts an empty path for kinds that take none, so an empty field has to
            // be caught here.
            if (text.isEmpty()) {
                return refuse("the path is empty");
            }
            handOver.path = text;
            break;
        case Tag::notOpened:
            if (const char* why = utf8Problem(value, &text)) {
                return refuse(why);
            }
            handOver.notOpened << text;
            break;
        case Tag::activationToken:
            handOver.activationToken = value;
            break;
        case Tag::startupId:
            handOver.startupId = value;
            break;
        }
    }
    // The values are judged once all fields are in, because fields may come in any order.
    if (const char* why = problemOf(handOver)) {
        return refuse(why);
    }
    return handOver;
}

} // namespace quibbet
