// The survival game's records: the table of each map, and the name entry of a new record.
#pragma once

#include "game/RecordFile.h"

#include <string>

// The records file of the survival map SelectedName names; "" when the name would leave the
// records folder.
std::string RecordsPath();
// A missing, short or damaged file reads as five empty rows, with its console line.
void LoadRecords(const std::string& path);
// Replaces the file whole, creating the records folder when missing; a failure is told in the
// console and the log, and the game goes on.
void SaveRecords(const std::string& path);
// At the death of a survival run: the best row the run strictly beats takes it.
void InsertRecord();
void DrawRecordNameEntry();
void DrawSurvivalRecords();
// A time as the table shows it: minutes, ":", and the seconds in two digits.
std::string RecordTime(int seconds);

extern TRecordsTable RecordsTable; // 1..5, row 1 the best
// The name box of a new record is open.
extern bool RecordNameEntry;
extern int NewRecordPos; // 1..5: the row being named

// The table and the name entry back to their values at program start.
void ResetSurvival();
