#include "LinesInOrder.h"

#include <algorithm>
#include <condition_variable>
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

// Reads a stream a large block of whole lines at a time, which a worker
// splits: the thread that reads only looks for the last line end of each
// block and counts the line ends, so a million names are not a million
// calls on it.
class Blocks {
public:
    explicit Blocks(std::istream &in) : in_(in) {}

    // The next block's lines into text, each with its line end but perhaps
    // the input's last, and the number of lines it holds; 0 at the end of the
    // stream.
    std::size_t Next(std::string &text) {
        text.swap(rest_);  // the line that the last block cut, begun
        rest_.clear();
        // A block too short for a whole line reads on, as much again.
        for (std::size_t searched = text.size(); !ended_; searched = text.size()) {
            const std::size_t size = std::max(kBlock, searched);
            text.resize(searched + size);
            in_.read(text.data() + searched, static_cast<std::streamsize>(size));
            text.resize(searched + static_cast<std::size_t>(in_.gcount()));
            ended_ = !in_;
            const std::size_t end = std::string_view(text).substr(searched).rfind('\n');
            if (end != std::string_view::npos) {
                rest_.assign(text, searched + end + 1);
                text.resize(searched + end + 1);
                break;
            }
        }
        if (ended_ && !rest_.empty()) {  // the last line, without a line end
            text += rest_;
            rest_.clear();
        }
        const auto ends = static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
        return ends + (!text.empty() && text.back() != '\n' ? 1 : 0);
    }

private:
    // Some thousands of names' lines: enough that a worker takes a block far
    // less often than it writes a row, few enough that those in flight stay
    // small.
    static constexpr std::size_t kBlock = 1 << 15;
    std::istream &in_;
    std::string rest_;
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
    std::string text;       // whole lines, as the input has them
    std::size_t first = 1;  // the number of its first line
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
            std::size_t number = batch.first;
            for (std::string_view rest = batch.text; !rest.empty(); ++number) {
                const std::size_t end = rest.find('\n');
                handler->Line(number, rest.substr(0, end));
                if (end == std::string_view::npos) break;
                rest.remove_prefix(end + 1);
            }
            handler->Drain();
        } catch (...) {
            batch.failure = std::current_exception();
        }
    }
};

}  // namespace

void HandleLinesInOrder(std::istream &in, std::ostream &out, std::ostream &err, const MakeLineHandler &make,
                        std::size_t workers, const HandlerDone &done) {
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
                if (waiting.empty()) {
                    done(*worker.handler);
                    lock.unlock();
                    worker.handler.reset();
                    return;
                }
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
        Blocks blocks(in);
        for (std::size_t number = 1;;) {
            auto batch = std::make_unique<Batch>();
            const std::size_t lines = blocks.Next(batch->text);
            if (lines == 0) break;
            batch->first = number;
            number += lines;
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
}

}  // namespace names
