/*
 * A running-key cipher. Each UTF-8 byte is XORed with the high byte of a 16-bit key, and the key
 * then advances from the enciphered byte. Decoding can therefore rebuild the same key sequence
 * from the cipher text alone.
 */
#include "data/Cipher.h"

#include <QByteArray>

namespace lnjxc {

namespace {
// Fixed once: passwords already stored decipher only with these values.
constexpr quint16 kKeyStart = 0x5A3C;
constexpr quint32 kMultiplier = 52845;
constexpr quint32 kAddend = 22719;

// Masking to 0xFFFF keeps the key within 16 bits however large the product grows.
quint16 nextKey(quint16 key, quint8 c) { return quint16(((quint32(key) + c) * kMultiplier + kAddend) & 0xFFFF); }
}  // namespace

QString EncodePassword(const QString& plain) {
    const QByteArray bytes = plain.toUtf8();
    QString out;
    out.reserve(bytes.size() * 2);
    quint16 key = kKeyStart;
    for (const char ch : bytes) {
        const quint8 c = quint8(ch) ^ quint8(key >> 8);
        key = nextKey(key, c);
        // A byte of 0..255 becomes two letters: c / 26 gives A..J and c % 26 gives A..Z. For
        // example, 100 is written "DW".
        out += QChar(u'A' + c / 26);
        out += QChar(u'A' + c % 26);
    }
    return out;
}

QString DecodePassword(const QString& cipher) {
    QByteArray bytes;
    bytes.reserve(cipher.size() / 2);
    quint16 key = kKeyStart;
    // Takes the letters in pairs; an unpaired last letter is not read.
    for (int i = 0; i + 1 < cipher.size(); i += 2) {
        const int v = (cipher[i].unicode() - u'A') * 26 + (cipher[i + 1].unicode() - u'A');
        const quint8 c = quint8(v & 0xFF);
        bytes.append(char(c ^ quint8(key >> 8)));
        // Advances on the cipher byte c, just as encoding does, so both sides stay in step.
        key = nextKey(key, c);
    }
    return QString::fromUtf8(bytes);
}

// Trimming and upper-casing first make " abc" and "ABC" store the same text.
QString StoredPassword(const QString& typed) { return EncodePassword(typed.trimmed().toUpper()); }

}  // namespace lnjxc
