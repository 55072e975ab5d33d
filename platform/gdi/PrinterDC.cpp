#include "platform/gdi/PrinterDC.h"

#include <cairo-pdf.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "platform/base/Utf.h"
#include "platform/gdi/DevMode.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/Surface.h"

extern char** environ;

ServiceSlot<PrintSpoolProgram> g_printSpoolProgram("print spool program");

namespace {

enum class JobState { Ready, Printing, Done };

struct PrinterJob {
  cairo_surface_t* surface = nullptr;  // the PDF, written into `pdf` as cairo makes it
  std::string pdf;
  std::string output;  // empty: to the spooler
  JobState state = JobState::Ready;
  bool inPage = false;
  int jobId = 0;
  // The page, from the DEVMODE the DC was made with: printer dots and millimetres.
  int widthDots = QV_PRINTER_PAGE_WIDTH;
  int heightDots = QV_PRINTER_PAGE_HEIGHT;
  int widthMm = 210;
  int heightMm = 297;
  int dpi = QV_PRINTER_DPI;
};

// Printer DCs may be used from any thread (a print job may run on a worker); the table and
// every job are touched under the lock.
std::mutex g_lock;
std::map<HDC, std::unique_ptr<PrinterJob>>& Jobs() {
  static auto* jobs = new std::map<HDC, std::unique_ptr<PrinterJob>>;
  return *jobs;
}
int g_nextJobId = 1;

cairo_status_t WritePdf(void* closure, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

PrinterJob* Find(HDC dc) {
  auto it = Jobs().find(dc);
  return it == Jobs().end() ? nullptr : it->second.get();
}

bool OnPath(const std::string& program) {
  if (program.find('/') != std::string::npos) return access(program.c_str(), X_OK) == 0;
  const char* path = std::getenv("PATH");
  std::string dirs = path ? path : "/usr/bin:/bin";
  for (size_t start = 0; start <= dirs.size();) {
    size_t end = dirs.find(':', start);
    if (end == std::string::npos) end = dirs.size();
    const std::string dir = dirs.substr(start, end - start);
    if (!dir.empty() && access((dir + "/" + program).c_str(), X_OK) == 0) return true;
    start = end + 1;
  }
  return false;
}

const char* SpoolProgram() {
  const char* program = g_printSpoolProgram.Get();
  return program ? program : "lp";
}

bool WriteFile(const std::string& path, const std::string& bytes) {
  FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return false;
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  return std::fclose(file) == 0 && written;
}

// Runs the spooler on the file and waits for it: it copies the file into its queue and exits.
bool Spool(const std::string& path) {
  const char* program = SpoolProgram();
  std::string argument = path;
  char* argv[] = {const_cast<char*>(program), argument.data(), nullptr};
  pid_t child = 0;
  if (posix_spawnp(&child, program, nullptr, nullptr, argv, environ) != 0) return false;
  int status = 0;
  while (waitpid(child, &status, 0) < 0)
    if (errno != EINTR) return false;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void Drop(PrinterJob& job) {
  // Finish while the job is there to take what cairo still writes; the DC may keep the
  // surface a little longer, but a finished surface writes nothing more.
  cairo_surface_finish(job.surface);
  cairo_surface_destroy(job.surface);
  job.surface = nullptr;
  job.pdf.clear();
}

}  // namespace

HDC CreateDCW(LPCWSTR, LPCWSTR device, LPCWSTR, const DEVMODEW* mode) {
  if (!device || std::u16string(device) != QV_PDF_PRINTER) return nullptr;
  std::lock_guard<std::mutex> guard(g_lock);
  auto job = std::make_unique<PrinterJob>();
  const PrinterPage page = PrinterPageOf(mode);
  // Tenths of a millimetre to whole dots and millimetres.
  job->dpi = page.dpi;
  job->widthDots = static_cast<int>(page.width * job->dpi / 254.0 + 0.5);
  job->heightDots = static_cast<int>(page.height * job->dpi / 254.0 + 0.5);
  job->widthMm = (page.width + 5) / 10;
  job->heightMm = (page.height + 5) / 10;
  const double points = 72.0 / job->dpi;
  // The page is exactly the paper in points; the device's whole dots round it by a fraction
  // of a dot.
  job->surface = cairo_pdf_surface_create_for_stream(WritePdf, &job->pdf, page.width / 254.0 * 72,
                                                     page.height / 254.0 * 72);
  if (cairo_surface_status(job->surface) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(job->surface);
    return nullptr;
  }
  // Device units are printer dots: cairo scales them to the PDF's points.
  cairo_surface_set_device_scale(job->surface, points, points);
  HDC dc = GdiCreateSurfaceDC(job->surface, POINT{0, 0}, RECT{0, 0, job->widthDots, job->heightDots});
  if (!dc) {
    Drop(*job);
    return nullptr;
  }
  Jobs().emplace(dc, std::move(job));
  return dc;
}

int StartDocW(HDC dc, const DOCINFOW* info) {
  std::lock_guard<std::mutex> guard(g_lock);
  PrinterJob* job = Find(dc);
  if (!job || job->state != JobState::Ready || !info) return SP_ERROR;
  job->output = info->lpszOutput && *info->lpszOutput ? Utf16ToUtf8(info->lpszOutput) : std::string();
  if (job->output.empty() && !OnPath(SpoolProgram())) return SP_ERROR;
  job->state = JobState::Printing;
  job->jobId = g_nextJobId++;
  return job->jobId;
}

int StartPage(HDC dc) {
  std::lock_guard<std::mutex> guard(g_lock);
  PrinterJob* job = Find(dc);
  if (!job || job->state != JobState::Printing || job->inPage) return SP_ERROR;
  job->inPage = true;
  return 1;
}

int EndPage(HDC dc) {
  std::lock_guard<std::mutex> guard(g_lock);
  PrinterJob* job = Find(dc);
  if (!job || job->state != JobState::Printing || !job->inPage) return SP_ERROR;
  cairo_surface_show_page(job->surface);
  job->inPage = false;
  return 1;
}

int EndDoc(HDC dc) {
  std::string pdf, output;
  {
    std::lock_guard<std::mutex> guard(g_lock);
    PrinterJob* job = Find(dc);
    if (!job || job->state != JobState::Printing) return SP_ERROR;
    if (job->inPage) cairo_surface_show_page(job->surface);
    job->inPage = false;
    job->state = JobState::Done;
    cairo_surface_finish(job->surface);
    if (cairo_surface_status(job->surface) != CAIRO_STATUS_SUCCESS) return SP_ERROR;
    pdf = std::move(job->pdf);
    output = job->output;
  }
  // Writing and spooling run outside the lock: other printer DCs need not wait for them.
  if (!output.empty()) return WriteFile(output, pdf) ? 1 : SP_ERROR;
  char path[] = "/tmp/quorvane-print-XXXXXX";
  const int fd = mkstemp(path);
  if (fd < 0) return SP_ERROR;
  close(fd);
  const bool printed = WriteFile(path, pdf) && Spool(path);
  std::remove(path);
  return printed ? 1 : SP_ERROR;
}

int AbortDoc(HDC dc) {
  std::lock_guard<std::mutex> guard(g_lock);
  PrinterJob* job = Find(dc);
  if (!job || job->state != JobState::Printing) return SP_ERROR;
  job->state = JobState::Done;
  job->inPage = false;
  return 1;
}

bool GdiPrinterDeviceCaps(HDC dc, int index, int& value) {
  std::lock_guard<std::mutex> guard(g_lock);
  const PrinterJob* job = Find(dc);
  if (!job) return false;
  switch (index) {
    case TECHNOLOGY: value = DT_RASPRINTER; break;
    case HORZSIZE: value = job->widthMm; break;
    case VERTSIZE: value = job->heightMm; break;
    case HORZRES:
    case PHYSICALWIDTH: value = job->widthDots; break;
    case VERTRES:
    case PHYSICALHEIGHT: value = job->heightDots; break;
    case LOGPIXELSX:
    case LOGPIXELSY: value = job->dpi; break;
    case PHYSICALOFFSETX:
    case PHYSICALOFFSETY: value = 0; break;  // a PDF page has no unprintable margin
    case BITSPIXEL: value = 24; break;
    case PLANES: value = 1; break;
    case NUMCOLORS: value = -1; break;
    case RASTERCAPS: value = RC_BITBLT | RC_DI_BITMAP | RC_STRETCHBLT; break;
    default: value = 0; break;
  }
  return true;
}

bool GdiDeletePrinterDC(HDC dc) {
  std::lock_guard<std::mutex> guard(g_lock);
  PrinterJob* job = Find(dc);
  if (!job) return false;
  Drop(*job);
  Jobs().erase(dc);
  return true;
}
