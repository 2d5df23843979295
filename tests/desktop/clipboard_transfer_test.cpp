// Reading a Wayland owner's pipe: to its end however it is written, and not
// forever when the owner stops writing.
#include "desktop/clipboard_transfer.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>

namespace quibbet {
namespace {

using ClipboardTransfer::Outcome;

TEST(ClipboardTransferPipe, ReadsToTheEndInAnyPartsAndGivesUpOnASilentOwner) {
    // More than a pipe holds, in parts of odd sizes.
    QByteArray bytes(3 * 1000 * 1000 + 7, Qt::Uninitialized);
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        bytes[i] = char(i * 131 % 251);
    }
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    std::thread owner([&bytes, fd = fds[1]] {
        for (qsizetype at = 0; at < bytes.size();) {
            const ssize_t wrote = ::write(fd, bytes.constData() + at,
                                          size_t(std::min<qsizetype>(100003, bytes.size() - at)));
            if (wrote <= 0) {
                break;
            }
            at += wrote;
        }
        ::close(fd);
    });
    const std::atomic<bool> notCancelled{false};
    const ClipboardTransfer::Result read =
        ClipboardTransfer::readPipe(fds[0], std::chrono::seconds(20), notCancelled);
    owner.join();
    EXPECT_EQ(read.outcome, Outcome::read);
    EXPECT_TRUE(read.bytes == bytes);

    // An owner that keeps its end open and writes nothing.
    ASSERT_EQ(::pipe(fds), 0);
    EXPECT_EQ(
        ClipboardTransfer::readPipe(fds[0], std::chrono::milliseconds(200), notCancelled).outcome,
        Outcome::timedOut);
    ::close(fds[1]);
    ASSERT_EQ(::pipe(fds), 0);
    std::atomic<bool> cancelled{false};
    std::thread canceller([&cancelled] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        cancelled = true;
    });
    EXPECT_EQ(ClipboardTransfer::readPipe(fds[0], std::chrono::minutes(5), cancelled).outcome,
              Outcome::cancelled);
    canceller.join();
    ::close(fds[1]);
}

} // namespace
} // namespace quibbet
