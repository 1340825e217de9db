// Job register queries. Amounts are cents or null; the date is ISO text; the
// other columns hold the boxes' texts as typed.
#include "accounts/job_store.h"

#include "platform/data/amount.h"
#include "platform/data/database.h"
#include "platform/text/formats.h"

namespace accounts {
namespace {

using platform::Value;

constexpr int kSqliteNotFound = 12;   // SQLITE_NOTFOUND; only platform/data includes sqlite3.h

// The order here is the order readJob reads by position, from JobID at 0 to Remarks at 16, so a
// column added or moved here must be matched there.
constexpr const char* kColumns =
    "JobID, JobNo, JobDate, JobDesc, OrderRefDate, ExpDeliveryDate, CustomerName, Address, Telephone,"
    " Contact, EstimatedCost, ValueofWork, JobIncharge, CompletionDate, Status, DeliveryRefDate, Remarks";

QString text(const platform::Statement& st, int column)
{
    return QString::fromStdString(st.column(column).toText());
}

// Builds a record from the row the statement stands on. It must be called only after step()
// returned true.
JobRecord readJob(const platform::Statement& st)
{
    JobRecord j;
    j.jobId = st.columnInt64(0);
    j.jobNo = st.columnInt64(1);   // a null number reads as 0
    // A null or unparsable date leaves jobDate as the record's default.
    if (const auto d = platform::parseIsoDate(st.column(2).toText()))
        j.jobDate = *d;
    j.jobDesc = text(st, 3);
    j.orderRefDate = text(st, 4);
    j.expDeliveryDate = text(st, 5);
    j.customerName = text(st, 6);
    j.address = text(st, 7);
    j.telephone = text(st, 8);
    j.contact = text(st, 9);
    j.estimatedCost = platform::amountAt(st, 10);
    j.valueOfWork = platform::amountAt(st, 11);
    j.jobIncharge = text(st, 12);
    j.completionDate = text(st, 13);
    // Any nonzero Status counts as completed. values writes back only 1 or 0.
    j.completed = st.columnInt64(14) != 0;
    j.deliveryRefDate = text(st, 15);
    j.remarks = text(st, 16);
    return j;
}

Value textValue(const QString& s)
{
    return Value(s.toStdString());
}

// The sixteen values in the register's order, for both writes.
platform::Params values(const JobRecord& j)
{
    // JobID is left out: addJob lets the database assign it, and updateJob appends it for the
    // WHERE clause. An invalid date is written as null, which readJob reads back unparsed.
    return {j.jobNo,
            j.jobDate.isValid() ? Value(platform::isoDate(j.jobDate)) : Value(),
            textValue(j.jobDesc),
            textValue(j.orderRefDate),
            textValue(j.expDeliveryDate),
            textValue(j.customerName),
            textValue(j.address),
            textValue(j.telephone),
            textValue(j.contact),
            platform::amountValue(j.estimatedCost),
            platform::amountValue(j.valueOfWork),
            textValue(j.jobIncharge),
            textValue(j.completionDate),
            j.completed ? 1 : 0,
            textValue(j.deliveryRefDate),
            textValue(j.remarks)};
}

} // namespace

std::vector<JobRecord> listJobs(platform::Database& db)
{
    std::vector<JobRecord> jobs;
    // JobID breaks ties between equal job numbers, including the zeros that null numbers read as,
    // so the order is the same on each call.
    platform::Statement st(db, std::string("SELECT ") + kColumns + " FROM Jobs ORDER BY JobNo, JobID");
    while (st.step())
        jobs.push_back(readJob(st));
    return jobs;
}

std::optional<JobRecord> loadJob(platform::Database& db, std::int64_t jobId)
{
    platform::Statement st(db, std::string("SELECT ") + kColumns + " FROM Jobs WHERE JobID = ?");
    st.bind(1, jobId);
    // No row for the id gives nullopt, never a default record.
    if (!st.step())
        return std::nullopt;
    return readJob(st);
}

std::int64_t addJob(platform::Transaction& tx, const JobRecord& job)
{
    tx.db().exec("INSERT INTO Jobs (JobNo, JobDate, JobDesc, OrderRefDate, ExpDeliveryDate, CustomerName, Address,"
                 " Telephone, Contact, EstimatedCost, ValueofWork, JobIncharge, CompletionDate, Status,"
                 " DeliveryRefDate, Remarks) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                 values(job));
    // This is the JobID of the row just inserted, read on the same connection as the insert.
    return tx.db().lastInsertId();
}

void updateJob(platform::Transaction& tx, const JobRecord& job)
{
    platform::Params params = values(job);
    // The id becomes the seventeenth parameter, the one in the WHERE clause.
    params.emplace_back(job.jobId);
    const int changed = tx.db().exec(
        "UPDATE Jobs SET JobNo = ?, JobDate = ?, JobDesc = ?, OrderRefDate = ?, ExpDeliveryDate = ?,"
        " CustomerName = ?, Address = ?, Telephone = ?, Contact = ?, EstimatedCost = ?, ValueofWork = ?,"
        " JobIncharge = ?, CompletionDate = ?, Status = ?, DeliveryRefDate = ?, Remarks = ? WHERE JobID = ?",
        params);
    // Zero changed rows means no job has that id any more. Throwing makes the save fail visibly
    // instead of doing nothing.
    if (changed != 1)
        throw platform::DbError(kSqliteNotFound, "The job to be saved is no longer in the register.", {});
}

} // namespace accounts
