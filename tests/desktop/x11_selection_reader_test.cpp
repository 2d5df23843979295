// The selection reader against a real X server of the test's own, with xclip
// as the clipboard's owner (the way a picture is copied from another
// program) and an owner of our own that never answers.
#include "desktop/x11_selection_reader.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <xcb/xcb.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <thread>

namespace quibbet {
namespace {

using X11SelectionReader::Outcome;

// Gives each test an X server, a clipboard owner process and a folder of its own. `display_` is
// filled by `SetUp`, and every helper connects through it. `offer` and `release` return only once
// the server shows the change of owner, so a read that follows does not race with xclip.
class X11SelectionReaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        xclip_ = QStandardPaths::findExecutable(QStringLiteral("xclip"));
        const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
        if (xclip_.isEmpty() || xvfb.isEmpty()) {
            GTEST_SKIP() << "needs Xvfb and xclip (scripts/install-deps.sh installs them)";
        }
        // Its own server: the display the other tests share may have its
        // clipboard taken by them at any moment.
        server_.start(xvfb, {QStringLiteral("-displayfd"), QStringLiteral("1"),
                             QStringLiteral("-nolisten"), QStringLiteral("tcp")});
        QByteArray number;
        const QDeadlineTimer deadline(20000);
        // The number may arrive in pieces, so the newline marks its end: "1" and then "02\n" must
        // give 102, not 1. A server that exits ends the loop at once instead of after 20 seconds.
        while (!number.contains('\n') && !deadline.hasExpired() &&
               server_.state() != QProcess::NotRunning) {
            server_.waitForReadyRead(100);
            number += server_.readAllStandardOutput();
        }
        ASSERT_TRUE(number.contains('\n')) << "Xvfb did not start";
        // For example, "102\n" becomes ":102".
        display_ = ":" + number.trimmed().toStdString();
    }

    void TearDown() override {
        // GoogleTest runs this even after a skip or a failure in `SetUp`, so either process may
        // never have started.
        if (owner_.state() != QProcess::NotRunning) {
            owner_.kill();
            owner_.waitForFinished();
        }
        if (server_.state() != QProcess::NotRunning) {
            server_.terminate();
            server_.waitForFinished();
        }
    }

    // xclip owns the clipboard with `bytes` under `type` until the test ends.
    void offer(const QByteArray& bytes, const QString& type) {
        const QString file = folder_.filePath(QStringLiteral("offered"));
        QFile out(file);
        // Opening for writing empties the file, so a second offer leaves nothing of the first. It
        // is closed before xclip starts, so that all the bytes are on disk to be read.
        ASSERT_TRUE(out.open(QIODevice::WriteOnly) && out.write(bytes) == bytes.size());
        out.close();
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // Set for xclip alone; the environment of the test process stays as it is.
        environment.insert(QStringLiteral("DISPLAY"), QString::fromStdString(display_));
        owner_.setProcessEnvironment(environment);
        // With `-quiet` xclip stays in the foreground. Otherwise it would go on in a background
        // process, and killing `owner_` would not end the ownership.
        owner_.start(xclip_, {QStringLiteral("-quiet"), QStringLiteral("-selection"),
                              QStringLiteral("clipboard"), QStringLiteral("-t"), type,
                              QStringLiteral("-i"), file});
        ASSERT_TRUE(owner_.waitForStarted());
        // A started process does not own the clipboard yet, so the server is asked.
        waitForOwner();
    }

    // Ends xclip and waits until the clipboard has no owner.
    void release() {
        // The server clears the ownership when the owner's connection closes. Waiting for that
        // keeps a later `offer` from taking the old owner for the new one.
        owner_.kill();
        owner_.waitForFinished();
        waitForOwner(false);
    }

    // Waits until CLIPBOARD has an owner (or, `owned` false, none).
    void waitForOwner(bool owned = true) {
        Connection connection(display_);
        const xcb_atom_t clipboard = connection.atom("CLIPBOARD");
        const QDeadlineTimer deadline(10000);
        while (!deadline.hasExpired()) {
            const std::unique_ptr<xcb_get_selection_owner_reply_t, decltype(&std::free)> reply(
                xcb_get_selection_owner_reply(connection.get(),
                                              xcb_get_selection_owner(connection.get(), clipboard),
                                              nullptr),
                &std::free);
            // A missing reply counts as neither state, so the loop asks again after 10 ms until
            // the deadline.
            if (reply && (reply->owner != XCB_WINDOW_NONE) == owned) {
                return;
            }
            QThread::msleep(10);
        }
        FAIL() << (owned ? "the clipboard found no owner" : "the clipboard kept its owner");
    }

    X11SelectionReader::Result
    read(const std::string& target,
         std::chrono::milliseconds idleTimeout = std::chrono::seconds(20)) {
        // This flag is never raised, so such a read ends only by its own outcome or the idle
        // timeout.
        const std::atomic<bool> cancelled{false};
        return X11SelectionReader::read({.display = display_,
                                         .selection = "CLIPBOARD",
                                         .target = target,
                                         .idleTimeout = idleTimeout},
                                        cancelled);
    }

    // An X connection; owning the clipboard through it without ever reading
    // its events makes an owner that never answers.
    class Connection {
    public:
        // xcb_connect returns an object even when it fails, and that too has to go to
        // xcb_disconnect.
        explicit Connection(const std::string& display)
            : connection_(xcb_connect(display.c_str(), nullptr), &xcb_disconnect) {}
        xcb_connection_t* get() const { return connection_.get(); }
        xcb_atom_t atom(const char* name) const {
            // The `false` lets the server create the atom if the name is new to it. Replies are
            // allocated with malloc, hence std::free.
            const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
                xcb_intern_atom_reply(
                    get(), xcb_intern_atom(get(), false, std::uint16_t(std::strlen(name)), name),
                    nullptr),
                &std::free);
            return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
        }
        // A selection belongs to a window, so a 1 by 1 input-only one is made and never shown.
        // Window and ownership last as long as this connection, so the object must outlive the
        // reads made against it.
        void ownClipboard() const {
            const xcb_window_t window = xcb_generate_id(get());
            const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(get())).data;
            xcb_create_window(get(), XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, 1, 1, 0,
                              XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
            xcb_set_selection_owner(get(), window, atom("CLIPBOARD"), XCB_CURRENT_TIME);
            // `atom` waited for a reply before the ownership request was queued, so that request
            // may still be in the buffer and has to be pushed out.
            xcb_flush(get());
        }
        // Answers every request with a refusal until `stop` is raised, as an
        // owner does for a type it does not have.
        void refuseRequests(const std::atomic<bool>& stop) const {
            while (!stop) {
                // Polls instead of blocking for an event, so that `stop` is noticed within about 2
                // ms even when nothing arrives.
                const std::unique_ptr<xcb_generic_event_t, decltype(&std::free)> event(
                    xcb_poll_for_event(get()), &std::free);
                if (!event) {
                    std::this_thread::sleep_for(std::chrono::milliseconds(2));
                    continue;
                }
                // The top bit only marks events sent by another client; masking it off leaves the
                // type, so 158 and 30 both count as 30.
                if ((event->response_type & 0x7f) != XCB_SELECTION_REQUEST) {
                    continue;
                }
                const auto& request =
                    *reinterpret_cast<const xcb_selection_request_event_t*>(event.get());
                xcb_selection_notify_event_t refusal{};
                refusal.response_type = XCB_SELECTION_NOTIFY;
                refusal.time = request.time;
                refusal.requestor = request.requestor;
                refusal.selection = request.selection;
                refusal.target = request.target;
                // No property is how an owner tells the requestor that the conversion was refused.
                refusal.property = XCB_ATOM_NONE;
                xcb_send_event(get(), false, request.requestor, XCB_EVENT_MASK_NO_EVENT,
                               reinterpret_cast<const char*>(&refusal));
                xcb_flush(get());
            }
        }

    private:
        std::unique_ptr<xcb_connection_t, decltype(&xcb_disconnect)> connection_;
    };

    // Random bytes make lost, repeated or swapped parts show up. The tests compare with this same
    // array, so no byte needs a known value.
    static QByteArray noise(qsizetype size) {
        QByteArray bytes(size, Qt::Uninitialized);
        QRandomGenerator generator(29);
        generator.fillRange(reinterpret_cast<quint32*>(bytes.data()), size / 4);
        return bytes;
    }

    QString xclip_;
    QProcess server_;
    QProcess owner_;
    QTemporaryDir folder_;
    std::string display_;
};

// Both sizes are a few bytes off a round number, so the last part is not a neat multiple. 100,003
// bytes fit in one property, while 9,000,005 go over the limit and come in several parts.
TEST_F(X11SelectionReaderTest, ReadsWhatTheOwnerOffersWholeOrInParts) {
    struct Case {
        const char* name;
        qsizetype size;
        bool incremental;
    };
    // xclip sends anything over about a megabyte (a quarter of the server's
    // largest request) by INCR, in parts of that size.
    for (const Case& c : {Case{"small picture", 100 * 1000 + 3, false},
                          Case{"large picture", 9 * 1000 * 1000 + 5, true}}) {
        SCOPED_TRACE(c.name);
        const QByteArray bytes = noise(c.size);
        offer(bytes, QStringLiteral("image/png"));
        const X11SelectionReader::Result result = read("image/png");
        EXPECT_EQ(result.outcome, Outcome::read);
        EXPECT_EQ(result.incremental, c.incremental);
        EXPECT_EQ(result.bytes.size(), bytes.size());
        // Compared as a plain truth value, so a failure does not print megabytes of noise.
        EXPECT_TRUE(result.bytes == bytes);
        // `owner_` can be started again for the next case only after this xclip has ended.
        release();
    }
}

TEST_F(X11SelectionReaderTest, ATypeNotOfferedOrNoOwnerIsRefused) {
    // Both ways to the same outcome are checked: first no owner at all, then an owner that refuses
    // the type.
    EXPECT_EQ(read("image/png").outcome, Outcome::notOffered) << "nobody owns the clipboard";
    const Connection owner(display_);
    owner.ownClipboard();
    std::atomic<bool> stop{false};
    // `read` blocks this thread, so the refusals have to come from another one.
    std::thread serving([&owner, &stop] { owner.refuseRequests(stop); });
    EXPECT_EQ(read("image/jpeg").outcome, Outcome::notOffered);
    // Raised before the join, as the serving loop ends on nothing else.
    stop = true;
    serving.join();
}

TEST_F(X11SelectionReaderTest, AnOwnerThatNeverAnswersTimesOutOrIsCancelled) {
    const Connection silent(display_);
    silent.ownClipboard();
    // The owner's window exists but its events are never read, so only the 300 ms idle timeout can
    // end this.
    const X11SelectionReader::Result timedOut = read("image/png", std::chrono::milliseconds(300));
    EXPECT_EQ(timedOut.outcome, Outcome::timedOut);
    EXPECT_TRUE(timedOut.bytes.isEmpty());

    // A long wait ends as soon as the flag is raised.
    std::atomic<bool> cancelled{false};
    // The flag goes up after 100 ms against an idle timeout of 5 minutes, so a `cancelled` outcome
    // can only come from the flag.
    std::thread canceller([&cancelled] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        cancelled = true;
    });
    const X11SelectionReader::Result result =
        X11SelectionReader::read({.display = display_,
                                  .selection = "CLIPBOARD",
                                  .target = "image/png",
                                  .idleTimeout = std::chrono::minutes(5)},
                                 cancelled);
    canceller.join();
    EXPECT_EQ(result.outcome, Outcome::cancelled);
}

TEST_F(X11SelectionReaderTest, NoServerFails) {
    // The display given here is not the fixture's, whose server is running. The temporary flag
    // lives until the end of the whole expression, so the reference stays valid throughout the
    // call.
    EXPECT_EQ(X11SelectionReader::read({.display = ":9999",
                                        .selection = "CLIPBOARD",
                                        .target = "image/png",
                                        .idleTimeout = {}},
                                       std::atomic<bool>{false})
                  .outcome,
              Outcome::failed);
}

} // namespace
} // namespace quibbet
