// What a print to the print service or into a PDF file that was cut short
// left behind.
#include "label/left_print_jobs.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "goods/goods_database.h"
#include "goods/print_job_records.h"
#include "platform/message_pace.h"
#include "platform/print_service.h"
#include "platform/print_spool.h"
#include "platform/text.h"
#include "platform/whole_file.h"

namespace label {

namespace {

using LeftFolders = std::vector<std::unique_ptr<platform::SpoolFolder>>;

platform::HeldJob RecordedJob(const goods::PrintJobRecord& record) {
  platform::HeldJob job;
  job.server = platform::GbkToUtf8(record.server);
  job.jobId = static_cast<int>(record.jobId);
  job.tag = platform::GbkToUtf8(record.tag);
  job.hold = platform::GbkToUtf8(record.hold);
  return job;
}

bool Taken(const LeftFolders& left, const std::string& tag) {
  return std::any_of(left.begin(), left.end(), [&tag](const auto& folder) { return folder->Tag() == tag; });
}

// The job that the service lists with that id and tag; nullptr when it has
// ended or is not there.
const platform::TaggedJob* Listed(const std::vector<platform::TaggedJob>& jobs, int jobId, const std::string& tag) {
  const auto found = std::find_if(jobs.begin(), jobs.end(), [&](const platform::TaggedJob& job) {
    return job.jobId == jobId && job.tag == tag;
  });
  return found == jobs.end() ? nullptr : &*found;
}

// A recorded job was counted: once its run has ended, it is let go if still
// held, and its record goes. False when that has to wait.
bool SettleRecordedJob(const platform::HeldJob& job, const LeftFolders& left, const std::string& service,
                       const std::vector<platform::TaggedJob>& jobs) {
  if (!Taken(left, job.tag) && platform::SpoolFolderInUse(job.tag)) return false;  // its run goes on
  if (job.server != service) return false;  // on a service this start does not reach
  const platform::TaggedJob* listed = Listed(jobs, job.jobId, job.tag);
  return !listed || !listed->held || platform::ReleaseHeldJob(job, nullptr);
}

// The held jobs that carry a left folder's tag were never counted: they are
// cancelled. False when one could not be.
bool CancelUncountedJobs(const std::string& tag, const std::string& service,
                         const std::vector<platform::TaggedJob>& jobs) {
  bool cancelled = true;
  for (const platform::TaggedJob& listed : jobs) {
    if (listed.tag != tag || !listed.held) continue;
    platform::HeldJob job;
    job.server = service;
    job.jobId = listed.jobId;
    job.tag = tag;
    cancelled = platform::CancelHeldJob(job) && cancelled;
  }
  return cancelled;
}

// Puts in place the files of the records of PDF files: counted, so the file
// they were counted for comes out. Placed or gone, its record goes; one that
// stays waits for its writer or the next start.
void PlaceLeftFiles(platform::DatabaseConnection& goodsConnection, const std::vector<goods::PrintJobRecord>& records) {
  for (const goods::PrintJobRecord& record : records) {
    if (record.file.empty()) continue;
    const platform::LeftFile left =
        platform::PlaceLeftFile(platform::GbkToUtf8(record.tag), platform::GbkToUtf8(record.file));
    if (left == platform::LeftFile::Placed || left == platform::LeftFile::Gone)
      goods::ClearPrintFileRecord(goodsConnection, record.tag);
  }
}

}  // namespace

std::string PrintSpoolOwner() { return platform::SpoolOwner(goods::ResolveGoodsDatabasePath()); }

void FinishLeftPrintFiles(platform::DatabaseConnection& goodsConnection) {
  std::vector<goods::PrintJobRecord> records;
  // Another program's lock is waited for with the window alive.
  if (platform::RunLettingMessagesThrough(
          [&goodsConnection, &records] { return goods::ReadPrintJobRecords(goodsConnection, &records); }))
    PlaceLeftFiles(goodsConnection, records);
}

void FinishLeftPrintJobs(platform::DatabaseConnection& goodsConnection) {
  // Records that cannot be read now (the file locked, say) could stand for
  // counted jobs: nothing is settled until the next start reads them.
  std::vector<goods::PrintJobRecord> records;
  if (!goods::ReadPrintJobRecords(goodsConnection, &records)) return;
  // The PDF files first; the rest are the print service's jobs.
  PlaceLeftFiles(goodsConnection, records);
  records.erase(std::remove_if(records.begin(), records.end(),
                               [](const goods::PrintJobRecord& record) { return !record.file.empty(); }),
                records.end());
  LeftFolders left = platform::TakeLeftSpoolFolders(PrintSpoolOwner());
  // Nothing was left: the print service is not asked.
  if (left.empty() && records.empty()) return;
  const std::string service = platform::ServiceName();
  std::vector<platform::TaggedJob> jobs;
  const bool asked = platform::ListTaggedJobs(&jobs);
  std::vector<std::string> recorded;
  for (const goods::PrintJobRecord& record : records) {
    const platform::HeldJob job = RecordedJob(record);
    recorded.push_back(job.tag);
    if (asked && SettleRecordedJob(job, left, service, jobs)) goods::ClearPrintJobRecord(goodsConnection, record.tag);
  }
  // A folder stays, empty, until the service can be asked about its jobs;
  // the others go with their files as left goes.
  for (const auto& folder : left) {
    const std::string tag = folder->Tag();
    if (std::find(recorded.begin(), recorded.end(), tag) != recorded.end()) continue;  // its record stands for it
    if (!asked || !CancelUncountedJobs(tag, service, jobs)) folder->LetGo();
  }
}

}  // namespace label
