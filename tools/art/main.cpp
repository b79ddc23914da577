// Draws every picture of the data set and writes it as XPM into the
// directory named on the command line.
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <set>
#include <thread>

#include "Art.h"
#include "Xpm.h"

int main(int argc, char **argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s OUTPUT-DIRECTORY\n", argv[0]);
    return 2;
  }
  const std::filesystem::path dir = argv[1];
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (ec) {
    std::fprintf(stderr, "cannot create %s: %s\n", dir.c_str(), ec.message().c_str());
    return 1;
  }

  std::vector<art::Job> jobs;
  art::AddCardJobs(jobs);
  art::AddTableJobs(jobs);
  art::AddBackgroundJobs(jobs);
  art::AddDialogJobs(jobs);
  art::AddHelpJobs(jobs);

  std::set<std::string> seen;
  for (const auto &job : jobs)
    if (!seen.insert(job.file).second) {
      std::fprintf(stderr, "picture file %s is drawn twice\n", job.file.c_str());
      return 1;
    }

  // Large pictures first so that the threads finish together.
  std::stable_sort(jobs.begin(), jobs.end(), [](const art::Job &a, const art::Job &b) {
    return a.width * a.height > b.width * b.height;
  });

  std::atomic<size_t> next{0};
  std::atomic<bool> failed{false};
  std::mutex printing;
  auto worker = [&] {
    for (size_t i; (i = next++) < jobs.size();) {
      const art::Job &job = jobs[i];
      art::Canvas canvas(job.width, job.height);
      art::BeginPicture(job.file);
      job.paint(canvas);
      art::IndexedImage image = art::Quantise(canvas.surface(), job.masked);
      std::string error = art::WriteXpm(image, (dir / job.file).string());
      if (!error.empty()) {
        std::lock_guard lock(printing);
        std::fprintf(stderr, "%s: %s\n", job.file.c_str(), error.c_str());
        failed = true;
      }
    }
  };
  const unsigned count = std::max(1u, std::min(4u, std::thread::hardware_concurrency()));
  std::vector<std::thread> threads;
  for (unsigned t = 0; t < count; ++t) threads.emplace_back(worker);
  for (auto &t : threads) t.join();
  // A text cut by the edge of its panel is a broken picture: no data set.
  const std::vector<std::string> faults = art::LayoutFaults();
  for (const std::string &fault : faults) std::fprintf(stderr, "%s\n", fault.c_str());
  return failed || !faults.empty() ? 1 : 0;
}
