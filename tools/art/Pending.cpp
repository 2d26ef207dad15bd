/*
 * Empty job adders: calling one leaves the job list as it was.
 */
#include "Art.h"
namespace art {
void AddMonsterJobs(const TableRows&, std::vector<Job>&) {}
void AddItemJobs(const TableRows&, std::vector<Job>&) {}
void AddForgeJobs(std::vector<Job>&) {}
void AddSceneryJobs(std::vector<Job>&) {}
void AddWidgetJobs(std::vector<Job>&) {}
}
