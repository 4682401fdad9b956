#include "demo/common/selfsignedcertificate.h"

#include <QSslCertificate>
#include <QSslKey>
#include <QTest>

#include <openssl/x509.h>

#include <chrono>

using ravelin::SelfSignedCertificate;

class TestSelfSignedCertificate : public QObject
{
    Q_OBJECT

private slots:
    void namesTheLoopbackAddress();
    void validFromOneHourBeforeForThirtyDays();
    void keyMatchesCertificate();
    void everyCertificateIsNew();
    void moveTransfersOwnership();
};

void TestSelfSignedCertificate::namesTheLoopbackAddress()
{
    const SelfSignedCertificate made = SelfSignedCertificate::create();
    const QList<QSslCertificate> parsed = QSslCertificate::fromData(made.certificatePem(), QSsl::Pem);
    QCOMPARE(parsed.size(), 1);
    const QSslCertificate &certificate = parsed.first();
    QCOMPARE(certificate.subjectInfo(QSslCertificate::CommonName), QStringList{"127.0.0.1"});
    QVERIFY(certificate.isSelfSigned());

    const auto alternatives = certificate.subjectAlternativeNames();
    QCOMPARE(alternatives.values(QSsl::IpAddressEntry), QStringList{"127.0.0.1"});
    QCOMPARE(alternatives.values(QSsl::DnsEntry), QStringList{"localhost"});
}

void TestSelfSignedCertificate::validFromOneHourBeforeForThirtyDays()
{
    const QDateTime nowText = QDateTime(QDate(2026, 3, 14), QTime(12, 0, 0), Qt::UTC);
    const auto now = std::chrono::system_clock::time_point(std::chrono::milliseconds(nowText.toMSecsSinceEpoch()));
    const SelfSignedCertificate made = SelfSignedCertificate::create(now);
    const QSslCertificate certificate = QSslCertificate::fromData(made.certificatePem(), QSsl::Pem).value(0);
    QVERIFY(!certificate.isNull());
    QCOMPARE(certificate.effectiveDate(), nowText.addSecs(-3600));
    QCOMPARE(certificate.expiryDate(), nowText.addDays(30));
}

void TestSelfSignedCertificate::keyMatchesCertificate()
{
    const SelfSignedCertificate made = SelfSignedCertificate::create();
    QVERIFY(made.certificate() != nullptr);
    QVERIFY(made.privateKey() != nullptr);
    QCOMPARE(X509_check_private_key(made.certificate(), made.privateKey()), 1);

    const QSslKey key(made.privateKeyPem(), QSsl::Ec, QSsl::Pem, QSsl::PrivateKey);
    QVERIFY(!key.isNull());
    QCOMPARE(key.length(), 256);
    QVERIFY(made.privateKeyPem().startsWith("-----BEGIN PRIVATE KEY-----"));
}

void TestSelfSignedCertificate::everyCertificateIsNew()
{
    const SelfSignedCertificate first = SelfSignedCertificate::create();
    const SelfSignedCertificate second = SelfSignedCertificate::create();
    QVERIFY(first.privateKeyPem() != second.privateKeyPem());
    const auto a = QSslCertificate::fromData(first.certificatePem()).value(0);
    const auto b = QSslCertificate::fromData(second.certificatePem()).value(0);
    QVERIFY(a.serialNumber() != b.serialNumber());
    QCOMPARE(X509_check_private_key(first.certificate(), second.privateKey()), 0);
}

void TestSelfSignedCertificate::moveTransfersOwnership()
{
    SelfSignedCertificate first = SelfSignedCertificate::create();
    X509 *const certificate = first.certificate();
    const QByteArray pem = first.certificatePem();

    SelfSignedCertificate moved(std::move(first));
    QCOMPARE(moved.certificate(), certificate);
    QCOMPARE(moved.certificatePem(), pem);
    QCOMPARE(first.certificate(), nullptr); // NOLINT(bugprone-use-after-move): a moved-from object is empty
    QVERIFY(first.certificatePem().isEmpty());

    SelfSignedCertificate other = SelfSignedCertificate::create();
    other = std::move(moved);
    QCOMPARE(other.certificate(), certificate);
    QCOMPARE(moved.privateKey(), nullptr); // NOLINT(bugprone-use-after-move)
}

QTEST_GUILESS_MAIN(TestSelfSignedCertificate)
#include "tst_selfsignedcertificate.moc"
