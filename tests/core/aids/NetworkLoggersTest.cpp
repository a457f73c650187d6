// Logged records reach logging programs listening on UDP.
#include "core/aids/LogBook.h"
#include "core/aids/NetworkLoggers.h"
#include "core/terminal/Terminal.h"
#include "support/AdifReader.h"
#include "support/Fakes.h"
#include "support/Rigctld.h"

#include <QCoreApplication>
#include <QDataStream>
#include <QFile>
#include <QNetworkDatagram>
#include <QTemporaryDir>
#include <QUdpSocket>

#include <gtest/gtest.h>

namespace vestra::test {
namespace {

// A logging program's UDP port on this machine.
struct Listener {
    // Binding to port 0 lets the system choose a free local port; Port reads that port back for
    // the settings.
    QUdpSocket socket;
    Listener() { socket.bind(QHostAddress::LocalHost, 0); }
    int Port() const { return socket.localPort(); }
    QList<QByteArray> Received(int ms = 300)
    {
        QList<QByteArray> datagrams;
        // The condition never turns true, so each call waits the full ms before collecting every
        // datagram that has arrived.
        WaitFor([] { return false; }, ms);
        while (socket.hasPendingDatagrams()) datagrams << socket.receiveDatagram().data();
        return datagrams;
    }
};

// The "Logged ADIF" message as a listener decodes it.
struct LoggedAdif {
    // The fields in the order the datagram carries them: magic number, schema, message type,
    // client id and the ADIF text.
    quint32 magic = 0, schema = 0, type = 0;
    QByteArray id, adif;
    bool complete = false;
};

LoggedAdif Decode(const QByteArray& datagram)
{
    LoggedAdif m;
    // Big-endian order, with each QByteArray read as a 32-bit length followed by its bytes.
    QDataStream in(datagram);
    in.setByteOrder(QDataStream::BigEndian);
    in >> m.magic >> m.schema >> m.type >> m.id >> m.adif;
    // Set only if every field was read and no bytes are left over, so a message that is too short
    // or too long fails.
    m.complete = in.status() == QDataStream::Ok && in.atEnd();
    return m;
}

struct NetworkFixture : testing::Test {
    QTemporaryDir folder;
    FakeOperator op;
    FakeClock clock;
    // Declared after op and clock, which must exist before the terminal takes pointers to them.
    Terminal terminal{TerminalPorts{&op, &clock}};
    Listener plain, wsjtx;

    void SetUp() override
    {
        terminal.SetProgramFolder(folder.path());
        // The clock is in UTC, so the record's date and time are the clock's own: 20261213 and
        // 050102.
        clock.now = QDateTime(QDate(2026, 12, 13), QTime(5, 1, 2), Qt::UTC);
        // FSK 245 gives SUBMODE FSKH245 and a 14.0753 frequency gives BAND 20m, as checked below.
        terminal.modes.OperatingMode = ModeFsk245;
        // The ports are set, but both senders stay disabled until a test turns them on.
        terminal.settings.UdpAdifPort = plain.Port();
        terminal.settings.WsjtxLogPort = wsjtx.Port();
    }
    QByteArray Log(const char* call)
    {
        LogEntry entry;
        entry.call = QString::fromLatin1(call);
        entry.frequency = QStringLiteral("14.0753");
        const QByteArray record = WriteLogEntry(terminal, entry);
        // Sending is a separate step from writing the local log, and it takes the exact record the
        // writer returned.
        terminal.networkLoggers.Send(record);
        return record;
    }
};

TEST_F(NetworkFixture, NothingIsSentUntilTurnedOn)
{
    Log("K1ABC");
    EXPECT_TRUE(plain.Received().isEmpty());
    EXPECT_TRUE(wsjtx.Received().isEmpty());
}

TEST_F(NetworkFixture, EachTargetGetsTheRecordInItsOwnForm)
{
    struct HostCase {
        const char* host;  // an address goes out at once, a name after its look-up
    };
    // An address is sent at once, while "localhost" first needs a name look-up; the fixed wait in
    // Received covers both.
    for (const HostCase& c : {HostCase{"127.0.0.1"}, HostCase{"localhost"}}) {
        terminal.settings.UdpAdifEnabled = true;
        terminal.settings.UdpAdifHost = QString::fromLatin1(c.host);
        terminal.settings.WsjtxLogEnabled = true;
        terminal.settings.WsjtxLogHost = QString::fromLatin1(c.host);
        const QByteArray record = Log("DL1ABC");

        const QList<QByteArray> plainDatagrams = plain.Received();
        ASSERT_EQ(plainDatagrams.size(), 1) << c.host;
        // The plain target gets the record bytes unchanged, with no header.
        EXPECT_EQ(plainDatagrams[0], record) << c.host;
        const AdifFile plainAdif = ReadAdif(plainDatagrams[0]);
        EXPECT_FALSE(plainAdif.hasHeader);
        ASSERT_EQ(plainAdif.records.size(), 1u);
        EXPECT_TRUE(AdifRecordProblems(plainAdif.records[0]).isEmpty());
        EXPECT_EQ(plainAdif.records[0].value("CALL"), "DL1ABC");

        const QList<QByteArray> wsjtxDatagrams = wsjtx.Received();
        ASSERT_EQ(wsjtxDatagrams.size(), 1) << c.host;
        const LoggedAdif message = Decode(wsjtxDatagrams[0]);
        EXPECT_TRUE(message.complete);
        EXPECT_EQ(message.magic, 0xadbccbdau);
        EXPECT_TRUE(message.schema == 2 || message.schema == 3) << message.schema;
        EXPECT_EQ(message.type, 12u);
        EXPECT_FALSE(message.id.isEmpty());
        const AdifFile adif = ReadAdif(message.adif);
        EXPECT_TRUE(adif.problems.isEmpty()) << adif.problems.join(u';').toStdString();
        // This form carries a complete ADIF file, header included, which must pass the header
        // rules.
        EXPECT_TRUE(AdifHeaderProblems(adif).isEmpty()) << AdifHeaderProblems(adif).join(u';').toStdString();
        ASSERT_EQ(adif.records.size(), 1u);
        const AdifFields& r = adif.records[0];
        EXPECT_TRUE(AdifRecordProblems(r).isEmpty()) << AdifRecordProblems(r).join(u';').toStdString();
        EXPECT_EQ(r.value("CALL") + ' ' + r.value("MODE") + ' ' + r.value("SUBMODE") + ' ' + r.value("BAND") + ' ' +
                      r.value("QSO_DATE") + r.value("TIME_ON"),
                  "DL1ABC HELL FSKH245 20m 20261213050102");
    }
    EXPECT_TRUE(op.messages.empty());
}

TEST_F(NetworkFixture, AnUnusableTargetIsReportedAndTheLocalLogKeepsTheRecord)
{
    terminal.settings.UdpAdifEnabled = true;
    terminal.settings.UdpAdifHost = QStringLiteral("127.0.0.1");
    // The send is made to fail while everything else stays valid.
    terminal.settings.UdpAdifPort = 0;  // no datagram can go to port 0
    const QByteArray record = Log("G4XYZ");
    ASSERT_EQ(op.messages.size(), 1u);
    EXPECT_TRUE(op.messages[0].text.startsWith("Cannot send the QSO to 127.0.0.1:0: "))
        << op.messages[0].text.toStdString();
    QFile file(folder.filePath(QStringLiteral("hell.adi")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The failed send does not undo the local write: the log still ends with the record.
    EXPECT_TRUE(file.readAll().endsWith(record));
}

}  // namespace
}  // namespace vestra::test

int main(int argc, char** argv)
{
    // QCoreApplication must exist before any test runs, for the sockets, the timed waits and the
    // host-name look-up.
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
