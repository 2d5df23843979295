/*
 * Lets tests run an EditorModel without dialogs and read back what it asked and recorded.
 * fakeServices hands the model the scripted prompts and a telemetry object that writes to a
 * recording sink. Records reach one mutex-guarded list, whether sent directly or through a span's
 * end. The open helpers start an image load, settle it and turn the callback's result into a plain
 * bool.
 */
#pragma once

#include "editor/editor_model.h"
#include "editor/editor_prompts.h"
#include "performance/performance_telemetry.h"
#include "telemetry/telemetry_sink.h"

#include <QString>
#include <QTemporaryDir>

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace quibbet::test {

// Answers the model's questions from the test and remembers what was asked.
class FakePrompts : public EditorPrompts {
public:
    // Left empty, chooseImageFile returns no file.
    std::optional<QString> fileToChoose;
    bool discard = true;
    std::vector<QString> discardQuestions;
    int fileQuestions = 0;
    // Called as each discard question is asked.
    std::function<void()> onDiscardQuestion;

    std::optional<QString> chooseImageFile() override {
        ++fileQuestions;
        return fileToChoose;
    }
    bool confirmDiscard(const QString& message) override {
        discardQuestions.push_back(message);
        // Runs after the question is stored and before the answer is read, so the callback can
        // still change discard.
        if (onDiscardQuestion) {
            onDiscardQuestion();
        }
        return discard;
    }
};

// Keeps every finished record, in the order they finished.
class RecordingSink : public TelemetrySink {
public:
    class Span : public TelemetrySpan {
    public:
        // Holds a plain reference, so the sink must outlive its spans.
        explicit Span(RecordingSink& sink) : sink_(sink) {}
        void end(const TelemetryRecord& record) override { sink_.record(record); }

    private:
        RecordingSink& sink_;
    };

    // Nothing is stored at the start; a span that is never ended leaves no record.
    std::shared_ptr<TelemetrySpan> begin(TelemetryEvent, TelemetryTime,
                                         const std::shared_ptr<TelemetrySpan>&) override {
        return std::make_shared<Span>(*this);
    }
    void record(const TelemetryRecord& record) override {
        std::lock_guard lock(mutex_);
        records_.push_back(record);
    }
    // Returns a copy made under the lock, so callers can walk it while more records arrive.
    std::vector<TelemetryRecord> records() {
        std::lock_guard lock(mutex_);
        return records_;
    }
    void clear() {
        std::lock_guard lock(mutex_);
        records_.clear();
    }
    std::vector<TelemetryRecord> records(TelemetryEvent event) {
        std::vector<TelemetryRecord> matching;
        // Takes no lock here, because records() locks the same non-recursive mutex itself.
        for (const TelemetryRecord& r : records()) {
            if (r.event() == event) {
                matching.push_back(r);
            }
        }
        return matching;
    }

private:
    std::mutex mutex_;
    std::vector<TelemetryRecord> records_;
};

// Telemetry of one test: a recording sink, and the local log in a folder of its own.
struct TestTelemetry {
    // Folder and sink come first because the telemetry's options use them; on destruction the
    // telemetry goes before the folder is deleted.
    QTemporaryDir logFolder;
    std::shared_ptr<RecordingSink> sink = std::make_shared<RecordingSink>();
    PerformanceTelemetry telemetry{PerformanceTelemetry::Options{
        .fileURL = (logFolder.path() + QStringLiteral("/performance.jsonl")).toStdString(),
        .sink = sink}};
};

inline EditorServices fakeServices(const std::shared_ptr<FakePrompts>& prompts,
                                   TestTelemetry& telemetry) {
    EditorServices services;
    services.prompts = prompts;
    // A raw pointer: the TestTelemetry must outlive any model using these services.
    services.telemetry = &telemetry.telemetry;
    return services;
}

// Opens the way the editor does, then waits for the decoder and applies its
// outcome: true when the document was replaced.
inline bool openAndWait(EditorModel& model, const QString& path) {
    std::optional<bool> opened;
    if (!model.openImage(path, [&opened](bool replaced) { opened = replaced; })) {
        return false;
    }
    // The callback writes to a local by reference, so the open has to settle before this function
    // returns.
    model.settleImageOpens();
    return opened.value_or(false);
}
inline bool openDroppedAndWait(EditorModel& model, const QByteArray& data, const QString& name) {
    std::optional<bool> opened;
    if (!model.openDroppedImage(data, name, [&opened](bool replaced) { opened = replaced; })) {
        return false;
    }
    model.settleImageOpens();
    // If the callback never ran, the open counts as not replaced.
    return opened.value_or(false);
}

// Gives null for a missing key. The pointer leads into the record, so keep the record alive while
// using it.
inline const TelemetryValue* attribute(const TelemetryRecord& record, TelemetryAttribute key) {
    const auto found = record.attributes().find(key);
    return found == record.attributes().end() ? nullptr : &found->second;
}

} // namespace quibbet::test
