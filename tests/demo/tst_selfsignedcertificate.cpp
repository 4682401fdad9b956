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
    void namesTheLoopbackAddressForThirtyDays();
    void everyKeyIsNewAndMatchesItsCertificate();
    void moveTransfersOwnership();
};

void TestSelfSignedCertificate::namesTheLoopbackAddressForThirtyDays()
{
    const QDateTime now(QDate(2026, 3, 14), QTime(12, 0, 0), Qt::UTC);
    const SelfSignedCertificate made = SelfSignedCertificate::create(
        std::chrono::system_clock::time_point(std::chrono::milliseconds(now.toMSecsSinceEpoch())));
    const QList<QSslCertificate> parsed = QSslCertificate::fromData(made.certificatePem(), QSsl::Pem);
    QCOMPARE(parsed.size(), 1);
    const QSslCertificate &certificate = parsed.first();
    QCOMPARE(certificate.subjectInfo(QSslCertificate::CommonName), QStringList{"127.0.0.1"});
    QVERIFY(certificate.isSelfSigned());
    QCOMPARE(certificate.subjectAlternativeNames().values(QSsl::IpAddressEntry), QStringList{"127.0.0.1"});
    QCOMPARE(certificate.subjectAlternativeNames().values(QSsl::DnsEntry), QStringList{"localhost"});
    QCOMPARE(certificate.effectiveDate(), now.addSecs(-3600));
    QCOMPARE(certificate.expiryDate(), now.addDays(30));
}

void TestSelfSignedCertificate::everyKeyIsNewAndMatchesItsCertificate()
{
    const SelfSignedCertificate first = SelfSignedCertificate::create();
    const SelfSignedCertificate second = SelfSignedCertificate::create();
    QVERIFY(first.certificate() && first.privateKey());
    QCOMPARE(X509_check_private_key(first.certificate(), first.privateKey()), 1);
    QCOMPARE(X509_check_private_key(first.certificate(), second.privateKey()), 0);
    QVERIFY(first.privateKeyPem().startsWith("-----BEGIN PRIVATE KEY-----"));
    const QSslKey key(first.privateKeyPem(), QSsl::Ec, QSsl::Pem, QSsl::PrivateKey);
    QCOMPARE(key.length(), 256);
    QVERIFY(first.privateKeyPem() != second.privateKeyPem());
    QVERIFY(QSslCertificate(first.certificatePem()).serialNumber()
            != QSslCertificate(second.certificatePem()).serialNumber());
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
