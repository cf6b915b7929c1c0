#include "LinesInOrder.h"

#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <exception>
#include <istream>
#include <mutex>
#include <ostream>
#include <streambuf>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace names {

namespace {

// Reads a stream a large block at a time: a million names are read in a few
// dozen reads, not a million calls of getline.
class Lines {
public:
    explicit Lines(std::istream &in) : in_(in) {}

    // The next line, without its line end; false at the end of the stream.
    bool Next(std::string_view &line) {
        for (;;) {
            const char *start = bytes_.data() + at_, *end = bytes_.data() + size_;
            if (const auto *found = static_cast<const char *>(std::memchr(start, '\n', static_cast<std::size_t>(end - start)))) {
                line = {start, static_cast<std::size_t>(found - start)};
                at_ = static_cast<std::size_t>(found + 1 - bytes_.data());
                return true;
            }
            if (ended_) {
                if (at_ == size_) return false;
                line = {start, static_cast<std::size_t>(end - start)};  // the last line, without a line end
                at_ = size_;
                return true;
            }
            // What is left of the block moves to its front; a block too
            // full for the rest of a line grows.
            std::memmove(bytes_.data(), start, static_cast<std::size_t>(end - start));
            size_ -= at_;
            at_ = 0;
            if (bytes_.size() - size_ < kBlock / 2) bytes_.resize(bytes_.size() * 2);
            in_.read(bytes_.data() + size_, static_cast<std::streamsize>(bytes_.size() - size_));
            size_ += static_cast<std::size_t>(in_.gcount());
            ended_ = !in_;
        }
    }

private:
    static constexpr std::size_t kBlock = 1 << 16;
    std::istream &in_;
    std::vector<char> bytes_ = std::vector<char>(kBlock);
    std::size_t at_ = 0, size_ = 0;
    bool ended_ = false;
};

}  // namespace

namespace {

// What a worker wrote of one batch, to either stream, in the order written.
struct Transcript {
    struct Part {
        bool error;
        analysis::TextBuffer text;
    };
    std::vector<Part> parts;

    void Append(bool error, const char *text, std::size_t size) {
        if (parts.empty() || parts.back().error != error) parts.push_back({error, {}});
        parts.back().text.append(text, size);
    }
    // A writer's buffer of rows, taken as it is.
    void Rows(analysis::TextBuffer &rows) {
        if (!rows.empty()) parts.push_back({false, rows.Take()});
    }
    // To the real streams, each flushed before the other writes.
    void Replay(std::ostream &out, std::ostream &err) const {
        for (std::size_t at = 0; at < parts.size(); ++at) {
            std::ostream &to = parts[at].error ? err : out;
            to.write(parts[at].text.data(), static_cast<std::streamsize>(parts[at].text.size()));
            if (at + 1 == parts.size() || parts[at + 1].error != parts[at].error) to.flush();
        }
    }
};

// A stream's buffer that writes into the transcript of the batch at hand,
// wherever its worker points.
class TranscriptBuffer : public std::streambuf {
public:
    TranscriptBuffer(Transcript *const &transcript, bool error) : transcript_(transcript), error_(error) {}

protected:
    std::streamsize xsputn(const char *text, std::streamsize size) override {
        transcript_->Append(error_, text, static_cast<std::size_t>(size));
        return size;
    }
    int_type overflow(int_type c) override {
        if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
        const char character = traits_type::to_char_type(c);
        transcript_->Append(error_, &character, 1);
        return c;
    }

private:
    Transcript *const &transcript_;
    bool error_;
};

struct Batch {
    struct Line {
        std::size_t number, at, size;
    };
    std::string text;  // the lines, one after another
    std::vector<Line> lines;
    Transcript transcript;
    std::exception_ptr failure;
    bool done = false;
};

// A worker: its handler, writing into its batch's transcript.
struct Worker {
    Transcript *transcript = nullptr;  // the batch's at hand
    TranscriptBuffer outBuffer{transcript, false}, errBuffer{transcript, true};
    std::ostream out{&outBuffer}, err{&errBuffer};
    HandlerOutput output{[this](analysis::TextBuffer &rows) { transcript->Rows(rows); }, out, err};
    std::unique_ptr<LineHandler> handler;
    std::thread thread;

    void Handle(Batch &batch) {
        transcript = &batch.transcript;
        try {
            for (const Batch::Line &line : batch.lines) handler->Line(line.number, {batch.text.data() + line.at, line.size});
            handler->Drain();
        } catch (...) {
            batch.failure = std::current_exception();
        }
    }
};

// A batch is some thousands of lines: enough that a worker takes one far
// less often than it writes a row, few enough that those in flight stay small.
constexpr std::size_t kBatchLines = 1 << 12;

}  // namespace

std::vector<std::unique_ptr<LineHandler>> HandleLinesInOrder(std::istream &in, std::ostream &out, std::ostream &err,
                                                             const MakeLineHandler &make, std::size_t workers) {
    workers = std::max<std::size_t>(workers, 1);
    std::mutex mutex;
    std::condition_variable ready, finished;
    std::deque<Batch *> waiting;  // batches no worker has taken
    bool closed = false;
    std::deque<std::unique_ptr<Worker>> pool;

    const auto work = [&](Worker &worker) {
        for (;;) {
            Batch *batch = nullptr;
            {
                std::unique_lock lock(mutex);
                ready.wait(lock, [&] { return closed || !waiting.empty(); });
                if (waiting.empty()) return;
                batch = waiting.front();
                waiting.pop_front();
            }
            worker.Handle(*batch);
            {
                const std::lock_guard lock(mutex);
                batch->done = true;
            }
            finished.notify_all();
        }
    };
    const auto stop = [&] {
        {
            const std::lock_guard lock(mutex);
            closed = true;
        }
        ready.notify_all();
        for (const std::unique_ptr<Worker> &worker : pool) {
            if (worker->thread.joinable()) worker->thread.join();
        }
    };

    // Batches in the input's order, read ahead while the workers are busy.
    std::deque<std::unique_ptr<Batch>> inFlight;
    const auto writeOldest = [&] {
        Batch &oldest = *inFlight.front();
        {
            std::unique_lock lock(mutex);
            finished.wait(lock, [&] { return oldest.done; });
        }
        if (oldest.failure) std::rethrow_exception(oldest.failure);
        oldest.transcript.Replay(out, err);
        inFlight.pop_front();
    };
    try {
        Lines lines(in);
        std::string_view line;
        std::size_t number = 0;
        for (bool more = true; more;) {
            auto batch = std::make_unique<Batch>();
            while (batch->lines.size() < kBatchLines && (more = lines.Next(line))) {
                batch->lines.push_back({++number, batch->text.size(), line.size()});
                batch->text += line;
            }
            if (batch->lines.empty()) break;
            if (pool.size() < workers && pool.size() <= inFlight.size()) {
                auto &worker = *pool.emplace_back(std::make_unique<Worker>());
                worker.handler = make(worker.output);
                worker.thread = std::thread(work, std::ref(worker));
            }
            {
                const std::lock_guard lock(mutex);
                waiting.push_back(batch.get());
            }
            ready.notify_one();
            inFlight.push_back(std::move(batch));
            if (inFlight.size() >= 2 * workers) writeOldest();
        }
        while (!inFlight.empty()) writeOldest();
    } catch (...) {
        stop();
        throw;
    }
    stop();
    std::vector<std::unique_ptr<LineHandler>> handlers;
    handlers.reserve(pool.size());
    for (const std::unique_ptr<Worker> &worker : pool) handlers.push_back(std::move(worker->handler));
    return handlers;
}

}  // namespace names
