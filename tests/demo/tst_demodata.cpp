#include "demo/common/selfsignedcertificate.h"
#include "demo/server/demodata.h"
#include "demo/server/demopictures.h"

#include <QImage>
#include <QSet>
#include <QSslCertificate>
#include <QSslKey>
#include <QTest>
#include <chrono>
#include <openssl/x509.h>

using ravelin::DemoData;

namespace {

const QDateTime kNow(QDate(2026, 3, 14), QTime(9, 41, 27), Qt::UTC);

} // namespace

using ravelin::SelfSignedCertificate;

class TestDemoData : public QObject
{
    Q_OBJECT

private slots:
    void seededDataHangsTogether();
    void seedingIsRepeatable();
    void thumbnailsFitTheThumbnailBox_data();
    void thumbnailsFitTheThumbnailBox();
    void namesTheLoopbackAddressForThirtyDays();
    void everyKeyIsNewMatchesItsCertificateAndMoves();
};

void TestDemoData::seededDataHangsTogether()
{
    const DemoData data = DemoData::seeded(kNow);
    QVERIFY(data.tasks.size() >= 25);
    QSet<qint64> categoryIds;
    for (const auto &category : data.taskCategories)
        categoryIds.insert(category.id);
    QSet<qint64> taskIds;
    QHash<qint64, QSet<int>> taskStatusesOf; // per assignee
    QHash<qint64, QSet<int>> itemStatusesOf;
    QDateTime earliest = kNow;
    for (const auto &task : data.tasks) {
        taskIds.insert(task.id);
        QVERIFY(categoryIds.contains(task.taskCategoryId));
        QVERIFY(task.assignedUserId && data.user(task.ownerId));
        QVERIFY(task.dateCreated < kNow);
        QVERIFY(!task.dateUpdated || (*task.dateUpdated >= task.dateCreated && *task.dateUpdated < kNow));
        earliest = std::min(earliest, task.dateCreated);
        taskStatusesOf[*task.assignedUserId].insert(task.taskStatusId);
        QVERIFY(!data.itemsOf(task.id).isEmpty());
        for (const auto &item : data.itemsOf(task.id))
            itemStatusesOf[*task.assignedUserId].insert(item.itemStatusId);
    }
    QCOMPARE(taskIds.size(), data.tasks.size()); // ids are unique
    // Spread over weeks, within the client's default window of 60 days.
    QVERIFY(earliest < kNow.addDays(-21) && earliest > kNow.addDays(-60));
    // Each of the three field workers has tasks in every status and items with every result.
    QCOMPARE(taskStatusesOf.size(), 3);
    for (auto statuses = taskStatusesOf.cbegin(); statuses != taskStatusesOf.cend(); ++statuses) {
        QVERIFY(data.user(statuses.key()) && data.user(statuses.key())->canSignIn);
        QCOMPARE(statuses.value(), (QSet<int>{1, 2, 3, 4, 5, 6}));
        QCOMPARE(itemStatusesOf.value(statuses.key()), (QSet<int>{1, 2, 3}));
    }

    QSet<qint64> itemIds;
    QStringList qrCodes;
    for (const auto &item : data.items) {
        itemIds.insert(item.id);
        QVERIFY(taskIds.contains(item.taskId));
        if (item.qrCode)
            qrCodes.append(*item.qrCode);
    }
    QCOMPARE(itemIds.size(), data.items.size());
    // Some items have a QR code, each its own.
    QVERIFY(!qrCodes.isEmpty() && qrCodes.size() < itemIds.size());
    QCOMPARE(QSet<QString>(qrCodes.cbegin(), qrCodes.cend()).size(), qrCodes.size());

    QSet<qint64> commentIds;
    QSet<QDate> commentDays;
    int pictures = 0;
    int incidents = 0;
    for (const auto &comment : data.comments) {
        commentIds.insert(comment.id);
        QVERIFY(taskIds.contains(comment.taskId) && data.user(comment.userId));
        QVERIFY(!comment.itemId
                || (data.item(*comment.itemId) && data.item(*comment.itemId)->taskId == comment.taskId));
        QVERIFY(comment.dateCreated < kNow && comment.dateCreated >= data.task(comment.taskId)->dateCreated);
        commentDays.insert(comment.dateCreated.date());
        incidents += comment.isIncident ? 1 : 0;
        for (const auto &media : comment.media) {
            QCOMPARE(media.commentId, comment.id);
            QVERIFY2(data.pictures.contains(media.path), qPrintable(media.path));
            ++pictures;
        }
    }
    QCOMPARE(commentIds.size(), data.comments.size());
    QVERIFY(commentDays.size() >= 5 && pictures >= 3 && incidents >= 2);
    QCOMPARE(data.nextCommentId(), *std::max_element(commentIds.begin(), commentIds.end()) + 1);
}

void TestDemoData::seedingIsRepeatable()
{
    // Names and ages of the tasks: the same for the same moment, and they follow the moment.
    const auto tasksAt = [](const QDateTime &now) {
        QStringList out;
        for (const auto &task : DemoData::seeded(now).tasks)
            out.append(task.name + QLatin1Char(' ') + QString::number(task.dateCreated.secsTo(now)));
        return out;
    };
    const QStringList first = tasksAt(kNow);
    QCOMPARE(tasksAt(kNow), first);
    QCOMPARE(tasksAt(kNow.addDays(10)), first);
}

void TestDemoData::thumbnailsFitTheThumbnailBox_data()
{
    QTest::addColumn<QSize>("source");
    QTest::addColumn<QSize>("thumbnail");
    QTest::newRow("4:3") << QSize(800, 600) << QSize(160, 120);
    QTest::newRow("wide") << QSize(1600, 400) << QSize(160, 40);
    QTest::newRow("tall") << QSize(300, 900) << QSize(40, 120);
    QTest::newRow("small") << QSize(80, 60) << QSize(160, 120);
}

void TestDemoData::thumbnailsFitTheThumbnailBox()
{
    QFETCH(QSize, source);
    QFETCH(QSize, thumbnail);
    using namespace ravelin::demopictures;
    const QImage scene = drawScene(3, source);
    QCOMPARE(thumbnailOf(scene).size(), thumbnail);
    // Scenes of any size go through JPEG and back.
    const auto decoded = decode(encodeJpeg(scene));
    QVERIFY(decoded);
    QCOMPARE(decoded->size(), source);
    QVERIFY(!decode("not a picture"));
}

void TestDemoData::namesTheLoopbackAddressForThirtyDays()
{
    const SelfSignedCertificate made = SelfSignedCertificate::create(
        std::chrono::system_clock::time_point(std::chrono::milliseconds(kNow.toMSecsSinceEpoch())));
    const QList<QSslCertificate> parsed = QSslCertificate::fromData(made.certificatePem(), QSsl::Pem);
    QCOMPARE(parsed.size(), 1);
    const QSslCertificate &certificate = parsed.first();
    QCOMPARE(certificate.subjectInfo(QSslCertificate::CommonName), QStringList{"127.0.0.1"});
    QVERIFY(certificate.isSelfSigned());
    QCOMPARE(certificate.subjectAlternativeNames().values(QSsl::IpAddressEntry), QStringList{"127.0.0.1"});
    QCOMPARE(certificate.subjectAlternativeNames().values(QSsl::DnsEntry), QStringList{"localhost"});
    QCOMPARE(certificate.effectiveDate(), kNow.addSecs(-3600));
    QCOMPARE(certificate.expiryDate(), kNow.addDays(30));
}

void TestDemoData::everyKeyIsNewMatchesItsCertificateAndMoves()
{
    SelfSignedCertificate first = SelfSignedCertificate::create();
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

    // A move hands the certificate and its key over and leaves nothing behind.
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

QTEST_GUILESS_MAIN(TestDemoData)
#include "tst_demodata.moc"
