/*
 * Tests platform::AesCipher, a block cipher with PKCS7 padding whose key is derived from a text by
 * keyFromText and whose IV is passed in or parsed by ivFromHex. Most slots follow the same
 * pattern: build a cipher from a raw key or a derived key, encrypt, compare the cipher text or its
 * length with a fixed reference, then decrypt and require both the original text and ok set to
 * true. Each data-driven slot pairs a _data function that adds rows with a slot that QFETCHes the
 * same column names and types, so the two must be kept in step. Bad keys, bad IVs and damaged
 * cipher text must give empty results and clear the ok flag.
 */
#include "os/aescipher.h"

#include <QCryptographicHash>
#include <QtTest>

using platform::AesCipher;

// Expected cipher texts were computed once with
//   printf '%s' TEXT | openssl enc -aes-256-cbc -K <sha256 of the MAC text> -iv <iv hex>
// and are kept here as the reference.
class TestAesCipher : public QObject
{
    Q_OBJECT

private slots:
    void matchesTheStandardCbcVector();
    void matchesOpensslReference_data();
    void matchesOpensslReference();
    void longTextMatchesOpensslReference_data();
    void longTextMatchesOpensslReference();
    void pkcs7AlwaysPads_data();
    void pkcs7AlwaysPads();
    void keyIsSha256OfMacText();
    void ivComesFromTheCallerWithADocumentedDefault();
    void damagedIvSettingFallsBackToDefault_data();
    void damagedIvSettingFallsBackToDefault();
    void sameTextDiffersBetweenControllers();
    void refusesBadKeyOrIv_data();
    void refusesBadKeyOrIv();
    void decryptRejectsDamagedInput_data();
    void decryptRejectsDamagedInput();
};

// NIST SP 800-38A, F.2.5 (CBC-AES256.Encrypt), first block; PKCS7 then adds one block of
// padding.
void TestAesCipher::matchesTheStandardCbcVector()
{
    // The 32-byte key and 16-byte IV are given directly, bypassing keyFromText, so only the cipher
    // core and its padding are under test.
    const QByteArray key = QByteArray::fromHex(
        "603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4");
    const QByteArray iv = QByteArray::fromHex("000102030405060708090a0b0c0d0e0f");
    const QByteArray plain = QByteArray::fromHex("6bc1bee22e409f96e93d7e117393172a");
    const AesCipher cipher(key, iv);
    QVERIFY(cipher.isValid());
    const QByteArray encrypted = cipher.encrypt(plain);
    // Sixteen plain bytes become 32 because PKCS7 adds a whole block of padding when the input is
    // already block aligned. Only the first block is compared with the reference, because the
    // padding block is not part of it.
    QCOMPARE(encrypted.size(), 32);
    QCOMPARE(encrypted.left(16).toHex(), QByteArray("f58c4c04d6e5f1ba779eabfb5f7bfbd6"));
    bool ok = false;
    // Decrypting must strip that padding block again, leaving exactly the 16 original bytes.
    QCOMPARE(cipher.decrypt(encrypted, &ok), plain);
    QVERIFY(ok);
}

// Every row but the last two uses one MAC text, so only the plain text varies. Lengths 0, 15, 16
// and 17 sit on both sides of the 16-byte block edge.
void TestAesCipher::matchesOpensslReference_data()
{
    QTest::addColumn<QString>("mac");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("hex");

    const QString mac = QStringLiteral("00-1b-21-3a-4c-5d");
    // Even an empty text encrypts to a full padding block, which is 32 hex digits.
    QTest::newRow("empty text") << mac << QString() << "beb4c036355a3c96759370c3e6be9af8";
    QTest::newRow("six digits") << mac << "123456" << "1dbb289eb94029123c4984492c15e34e";
    QTest::newRow("15 bytes") << mac << "abcdefghijklmno" << "f505ea62bb0c9ecf32e6226db797fb69";
    // The 16- and 17-byte rows share their first 32 hex digits, because the first CBC block
    // depends only on the first 16 plain bytes, the key and the IV, and those are identical. They
    // differ only in the second block, which holds the padding or the extra byte.
    QTest::newRow("16 bytes") << mac << "0123456789abcdef"
                              << "399d56476e9d12430dec5b99e2ac1e7a"
                                 "2a28e8e6bacce556b570dd4cc7b2a66c";
    QTest::newRow("17 bytes") << mac << "0123456789abcdefg"
                              << "399d56476e9d12430dec5b99e2ac1e7a"
                                 "61aaaa4e6969150f4a0a067d6ea45aeb";
    // Non-ASCII text must survive the round trip through encryptToHex and decryptFromHex
    // unchanged.
    QTest::newRow("utf-8 text") << mac << QString::fromUtf8("密码")
                                << "dd0ff17a84a35e733494d8450518c789";
    // A placeholder MAC text and an empty one are still turned into a full key, so they encrypt
    // normally instead of failing.
    QTest::newRow("template mac") << "xx-xx-xx-xx-xx" << "123456"
                                  << "3e0f2915360fbd64bf646ff6fb566020";
    QTest::newRow("empty mac") << QString() << "123456" << "b474a0511561d6cd57298809ccdb5768";
}

void TestAesCipher::matchesOpensslReference()
{
    QFETCH(QString, mac);
    QFETCH(QString, text);
    QFETCH(QString, hex);

    // No IV is passed, so every reference in the table only holds for the IV the one-argument
    // constructor chooses. Changing that default breaks every row.
    const AesCipher cipher(AesCipher::keyFromText(mac));
    // This is an exact QString compare, so encryptToHex must produce lower-case hex with no
    // separators.
    QCOMPARE(cipher.encryptToHex(text), hex);

    bool ok = false;
    QCOMPARE(cipher.decryptFromHex(hex, &ok), text);
    QVERIFY(ok);
}

// Rather than storing 2016 hex digits of cipher text, each row keeps the hex SHA-256 digest of the
// expected 1008 bytes.
void TestAesCipher::longTextMatchesOpensslReference_data()
{
    QTest::addColumn<QString>("mac");
    QTest::addColumn<QByteArray>("sha256");

    QTest::newRow("real mac")
        << "00-1b-21-3a-4c-5d"
        << QByteArray("dcdc78b9cb5952ace9b3df42154ba8a9dc2ae978184547188837d1b4851f6fda");
    QTest::newRow("template mac")
        << "xx-xx-xx-xx-xx"
        << QByteArray("0874f166213a8586d28df12392bea3576de157a3f3efe86a92d770088fad88a5");
}

// 1000 bytes: "0123456789" a hundred times; the reference is the digest of openssl's output.
void TestAesCipher::longTextMatchesOpensslReference()
{
    QFETCH(QString, mac);
    QFETCH(QByteArray, sha256);

    // 1000 bytes is 62 full blocks (992 bytes) plus 8 bytes. PKCS7 therefore adds 8 bytes of
    // padding, giving 1008.
    const QByteArray plain = QByteArray("0123456789").repeated(100);
    const AesCipher cipher(AesCipher::keyFromText(mac));
    const QByteArray encrypted = cipher.encrypt(plain);
    QCOMPARE(encrypted.size(), 1008);
    // Comparing a digest checks every byte of the chained blocks at once.
    QCOMPARE(QCryptographicHash::hash(encrypted, QCryptographicHash::Sha256).toHex(), sha256);

    bool ok = false;
    QCOMPARE(cipher.decrypt(encrypted, &ok), plain);
    QVERIFY(ok);
}

// The expected length is the plain length rounded up to the next multiple of 16, plus a whole
// extra block when the length is already a multiple: 0→16, 15→16, 16→32, 1000→1008.
void TestAesCipher::pkcs7AlwaysPads_data()
{
    QTest::addColumn<int>("length");
    QTest::addColumn<int>("cipherLength");

    QTest::newRow("0 bytes") << 0 << 16;
    QTest::newRow("15 bytes") << 15 << 16;
    QTest::newRow("16 bytes") << 16 << 32;
    QTest::newRow("1000 bytes") << 1000 << 1008;
}

void TestAesCipher::pkcs7AlwaysPads()
{
    QFETCH(int, length);
    QFETCH(int, cipherLength);

    // Bytes follow the pattern i*7+3, truncated to 8 bits. The values vary and go above 127, so a
    // cipher that dropped, reordered or sign-mangled bytes would fail the round trip.
    QByteArray plain(length, Qt::Uninitialized);
    for (int i = 0; i < length; ++i)
        plain[i] = char(i * 7 + 3);
    // Only the length and the round trip are checked here, so any key text will do.
    const AesCipher cipher(AesCipher::keyFromText(QStringLiteral("mac")));
    const QByteArray encrypted = cipher.encrypt(plain);
    QCOMPARE(encrypted.size(), cipherLength);

    bool ok = false;
    QCOMPARE(cipher.decrypt(encrypted, &ok), plain);
    QVERIFY(ok);
}

void TestAesCipher::keyIsSha256OfMacText()
{
    // This pins the exact derived key for one MAC text. The next line shows that an empty text
    // still yields a KeySize-long key rather than an empty one.
    QCOMPARE(AesCipher::keyFromText(QStringLiteral("00-1b-21-3a-4c-5d")).toHex(),
             QByteArray("8fa828c62a0dc7f833665ffb5e4d46cfa3250c1ccaf73d88f62e84c014c0a190"));
    QCOMPARE(AesCipher::keyFromText(QString()).size(), AesCipher::KeySize);
}

void TestAesCipher::ivComesFromTheCallerWithADocumentedDefault()
{
    // The default IV is pinned both as raw bytes and against the DefaultIvHex constant, so the two
    // cannot drift apart.
    QCOMPARE(AesCipher::defaultIv(), QByteArray("doral-station-iv"));
    QCOMPARE(AesCipher::defaultIv().toHex(), QByteArray(AesCipher::DefaultIvHex));

    const QByteArray key = AesCipher::keyFromText(QStringLiteral("00-1b-21-3a-4c-5d"));
    // This uses the reference rows' key with a different IV. The expected hex differs from the
    // default-IV row for "123456", which proves the IV passed in is actually used.
    const AesCipher other(key, QByteArray::fromHex("000102030405060708090a0b0c0d0e0f"));
    QCOMPARE(other.encryptToHex(QStringLiteral("123456")),
             QStringLiteral("ccb9b690f717521ccbefdc2d3dcba643"));
}

// ivFromHex accepts 32 hex digits in either case and tolerates surrounding spaces. Empty text, 10
// or 34 digits, and non-hex characters all fall back to defaultIv() rather than failing.
void TestAesCipher::damagedIvSettingFallsBackToDefault_data()
{
    QTest::addColumn<QString>("setting");
    QTest::addColumn<QByteArray>("iv");

    const QByteArray counting = QByteArray::fromHex("000102030405060708090a0b0c0d0e0f");
    QTest::newRow("valid") << "000102030405060708090A0B0C0D0E0F" << counting;
    QTest::newRow("valid with spaces") << " 000102030405060708090a0b0c0d0e0f " << counting;
    QTest::newRow("empty") << QString() << AesCipher::defaultIv();
    QTest::newRow("too short") << "0001020304" << AesCipher::defaultIv();
    QTest::newRow("too long") << QString(34, QLatin1Char('0')) << AesCipher::defaultIv();
    QTest::newRow("not hex") << QString(32, QLatin1Char('g')) << AesCipher::defaultIv();
}

void TestAesCipher::damagedIvSettingFallsBackToDefault()
{
    QFETCH(QString, setting);
    QFETCH(QByteArray, iv);
    QCOMPARE(AesCipher::ivFromHex(setting), iv);
}

void TestAesCipher::sameTextDiffersBetweenControllers()
{
    const AesCipher first(AesCipher::keyFromText(QStringLiteral("00-1b-21-3a-4c-5d")));
    const AesCipher again(AesCipher::keyFromText(QStringLiteral("00-1b-21-3a-4c-5d")));
    const AesCipher second(AesCipher::keyFromText(QStringLiteral("00-1b-21-3a-4c-5e")));
    const QString password = QStringLiteral("123456");
    // Encryption is deterministic: the same key text gives the same cipher text, while a
    // one-character change in the MAC text changes it.
    QCOMPARE(first.encryptToHex(password), again.encryptToHex(password));
    QVERIFY(first.encryptToHex(password) != second.encryptToHex(password));
}

// A 16-byte key is refused, not treated as a shorter key size. A correct 32-byte key is not enough
// when the IV is short or empty.
void TestAesCipher::refusesBadKeyOrIv_data()
{
    QTest::addColumn<QByteArray>("key");
    QTest::addColumn<QByteArray>("iv");

    const QByteArray key(32, 'k');
    QTest::newRow("short key") << QByteArray(16, 'k') << AesCipher::defaultIv();
    QTest::newRow("short iv") << key << QByteArray(8, 'i');
    QTest::newRow("empty iv") << key << QByteArray();
}

void TestAesCipher::refusesBadKeyOrIv()
{
    QFETCH(QByteArray, key);
    QFETCH(QByteArray, iv);

    const AesCipher cipher(key, iv);
    QVERIFY(!cipher.isValid());
    QVERIFY(cipher.encrypt("secret").isEmpty());
    // ok starts as true, so the test proves that decrypt clears it on failure instead of merely
    // leaving it untouched.
    bool ok = true;
    QVERIFY(cipher.decrypt(QByteArray(16, 'x'), &ok).isEmpty());
    QVERIFY(!ok);
}

void TestAesCipher::decryptRejectsDamagedInput_data()
{
    QTest::addColumn<QString>("hex");

    // Each row fails at a different stage: a non-hex character, an odd digit count, 15 bytes that
    // are not a whole block, no data at all, and finally the padding check after decryption.
    QTest::newRow("not hex") << "zz0ff17a84a35e733494d8450518c789";
    QTest::newRow("odd digit count") << "dd0ff17a84a35e733494d8450518c78";
    QTest::newRow("not whole blocks") << "dd0ff17a84a35e733494d8450518c7";
    QTest::newRow("empty") << QString();
    // The same block under another key decrypts to garbage with a broken padding.
    QTest::newRow("wrong key") << "3e0f2915360fbd64bf646ff6fb566020";
}

void TestAesCipher::decryptRejectsDamagedInput()
{
    QFETCH(QString, hex);

    const AesCipher cipher(AesCipher::keyFromText(QStringLiteral("00-1b-21-3a-4c-5d")));
    // ok starts as true, and both checks are needed: an empty result alone does not mean failure,
    // since an empty plain text is a valid decryption of its own cipher text.
    bool ok = true;
    QVERIFY(cipher.decryptFromHex(hex, &ok).isEmpty());
    QVERIFY(!ok);
}

// QTEST_APPLESS_MAIN creates no application object; the cipher needs neither an event loop nor a
// display.
QTEST_APPLESS_MAIN(TestAesCipher)
#include "tst_aescipher.moc"
