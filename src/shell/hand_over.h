#pragma once

#include <QByteArray>
#include <QMetaType>
#include <QString>
#include <QStringList>

#include <optional>

namespace quibbet {

// What a later launch hands to the running instance, and its wire form.
//
// A message is a 4-byte big-endian length, then that many bytes of body: the
// version byte (2), the kind byte, then fields, each a tag byte, a 4-byte
// big-endian length and that many bytes. A field appears at most once, except
// the names of files that were not opened. Version 1 was a bare path; a body
// of any version but this one is refused.
struct HandOver {
    static constexpr quint8 version = 2;
    // The longest body: a path, the names of the files left out, two tokens.
    static constexpr qsizetype maximumBodyBytes = 64 * 1024;
    static constexpr qsizetype maximumPathBytes = 16 * 1024;
    static constexpr qsizetype maximumNameBytes = 255;
    static constexpr qsizetype maximumNotOpened = 32;
    static constexpr qsizetype maximumTokenBytes = 512;

    enum class Kind : quint8 {
        // Show the editor (a launch with nothing to open).
        show = 1,
        // Open `path`, an absolute path.
        file = 2,
        // Open the image bytes a launch read from its standard input; they
        // travel in the private file `path`, which the sender removes after
        // the running instance has read it into `image`.
        standardInputImage = 3,
        clipboard = 4,
        capture = 5,
    };

    Kind kind = Kind::show;
    QString path{};
    // The names of further files on the command line, for the status.
    QStringList notOpened{};
    // The launcher's tokens for raising the window: Wayland's
    // XDG_ACTIVATION_TOKEN and X11's DESKTOP_STARTUP_ID.
    QByteArray activationToken{};
    QByteArray startupId{};
    // Filled in by the receiving side for standardInputImage.
    QByteArray image{};

    // Length prefix and body; empty when this hand-over breaks the rules
    // above (a relative path, a token with spaces, too long).
    QByteArray encoded() const;
    // The hand-over in `body` (after the length prefix), or why it is refused
    // in `problem`.
    static std::optional<HandOver> decode(const QByteArray& body, const char** problem);
    // Why `handOver` may not go on the wire; nullptr when it may.
    static const char* problemOf(const HandOver& handOver);
    // Whether the window system would take `token` as it is.
    static bool acceptsToken(const QByteArray& token);
};

} // namespace quibbet

Q_DECLARE_METATYPE(quibbet::HandOver)
