#include "pdf_sink.h"

#include "cairo_pdf_document.h"

#include "platform/exception.h"
#include "platform/output/file_output.h"

#include <QByteArray>
#include <QIODevice>

#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <thread>

namespace korva::report {

namespace {

// Pages waiting for the writer: enough to smooth out the layout's pace, few
// enough that memory does not depend on the report's length.
constexpr std::size_t kQueuedPages = 4;

Exception cannotWrite(const QString& target, const QString& reason) {
    return Exception(QStringLiteral("Cannot write the PDF file \"%1\": %2").arg(target, reason));
}

} // namespace

// The cairo document, the writer thread that draws it and the queue between
// them: everything of the sink that names cairo, kept out of its header.
struct PdfSink::Impl {
    Impl() = default;
    ~Impl(); // stops the writer thread
    Impl(const Impl&) = delete;
    Impl& operator=(const Impl&) = delete;

    void start(QSizeF paperMm, const QString& title);
    void addPage(const Page& page);
    void finish();
    void draw(); // the writer thread
    void handOver(QByteArray& bytes);
    void writeOut(const QByteArray& bytes);
    [[noreturn]] void rethrow(const std::exception_ptr& failure) const;
    QString target() const;

    std::unique_ptr<output::OutputTarget> file_; // only when writing to a file name
    QIODevice* device_ = nullptr;
    CairoPagePainter painter_;                   // the caller's thread's; its fonts outlive the document
    std::unique_ptr<CairoPdfDocument> document_; // the writer thread's while it runs

    std::mutex mutex_; // guards the members up to the thread
    std::condition_variable changed_;
    std::deque<CairoDrawing> queue_; // prepared, not yet drawn
    QByteArray made_;                // drawn, not yet on the device
    std::exception_ptr failure_;     // the writer's, once it failed
    bool closing_ = false;           // no more pages: the writer ends the document
    bool abandoned_ = false;         // the sink goes without finish(): the writer stops

    std::thread writer_;
    int pages_ = 0;
    bool finished_ = false;
};

PdfSink::PdfSink(const QString& fileName, QSizeF paperMm, const QString& title) : impl_(std::make_unique<Impl>()) {
    try {
        impl_->file_ = output::openFileOutput(fileName);
    } catch (const output::OutputError& e) { throw cannotWrite(fileName, e.reason()); }
    impl_->device_ = &impl_->file_->device();
    impl_->start(paperMm, title);
}

PdfSink::PdfSink(QIODevice& device, QSizeF paperMm, const QString& title) : impl_(std::make_unique<Impl>()) {
    impl_->device_ = &device;
    impl_->start(paperMm, title);
}

PdfSink::~PdfSink() = default; // the writer thread stops with impl_

void PdfSink::addPage(Page page) { impl_->addPage(page); }

void PdfSink::finish() { impl_->finish(); }

int PdfSink::pageCount() const { return impl_->pages_; }

void PdfSink::Impl::start(QSizeF paperMm, const QString& title) {
    try {
        document_ = std::make_unique<CairoPdfDocument>(paperMm, title);
    } catch (...) { rethrow(std::current_exception()); }
    writer_ = std::thread(&Impl::draw, this);
}

PdfSink::Impl::~Impl() {
    if (writer_.joinable()) {
        {
            const std::lock_guard lock(mutex_);
            abandoned_ = true;
        }
        changed_.notify_all();
        writer_.join();
    }
    // A file not committed is dropped with file_; a device keeps what it got.
}

QString PdfSink::Impl::target() const { return file_ ? file_->name() : QStringLiteral("output"); }

void PdfSink::Impl::rethrow(const std::exception_ptr& failure) const {
    try {
        std::rethrow_exception(failure);
    } catch (const output::OutputError& e) { throw cannotWrite(target(), e.reason()); } catch (const Exception& e) {
        throw cannotWrite(target(), e.message());
    } catch (const std::exception& e) { throw cannotWrite(target(), QString::fromUtf8(e.what())); }
}

void PdfSink::Impl::draw() {
    try {
        for (;;) {
            CairoDrawing page;
            {
                std::unique_lock lock(mutex_);
                changed_.wait(lock, [this] { return abandoned_ || closing_ || !queue_.empty(); });
                if (abandoned_) return;
                if (queue_.empty()) break; // closing, and every page drawn
                page = std::move(queue_.front());
                queue_.pop_front();
            }
            changed_.notify_all(); // room in the queue
            document_->addPage(page);
            handOver(document_->output());
        }
        document_->finish();
        handOver(document_->output());
    } catch (...) {
        const std::lock_guard lock(mutex_);
        failure_ = std::current_exception();
    }
    changed_.notify_all();
}

void PdfSink::Impl::handOver(QByteArray& bytes) {
    if (bytes.isEmpty()) return;
    const std::lock_guard lock(mutex_);
    if (made_.isEmpty())
        made_.swap(bytes);
    else
        made_.append(bytes);
    bytes.clear();
}

void PdfSink::Impl::writeOut(const QByteArray& bytes) {
    if (bytes.isEmpty()) return;
    if (device_->write(bytes) != bytes.size())
        throw cannotWrite(target(),
                          device_->errorString().isEmpty() ? QStringLiteral("write failed") : device_->errorString());
}

void PdfSink::Impl::addPage(const Page& page) {
    if (finished_) throw Exception(QStringLiteral("The PDF file \"%1\" is already finished").arg(target()));
    CairoDrawing drawing;
    try {
        drawing = painter_.prepare(page);
    } catch (...) { rethrow(std::current_exception()); }
    QByteArray bytes;
    std::exception_ptr failure;
    {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return queue_.size() < kQueuedPages || failure_; });
        failure = failure_;
        if (!failure) {
            queue_.push_back(std::move(drawing));
            bytes.swap(made_);
        }
    }
    if (failure) rethrow(failure);
    changed_.notify_all();
    ++pages_;
    writeOut(bytes);
}

void PdfSink::Impl::finish() {
    if (finished_) return;
    if (writer_.joinable()) {
        {
            const std::lock_guard lock(mutex_);
            closing_ = true;
        }
        changed_.notify_all();
        writer_.join();
    }
    if (failure_) rethrow(failure_);
    writeOut(made_);
    made_.clear();
    if (file_) {
        try {
            file_->commit();
        } catch (const output::OutputError& e) { throw cannotWrite(target(), e.reason()); }
    }
    finished_ = true;
}

} // namespace korva::report
