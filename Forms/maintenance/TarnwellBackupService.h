#pragma once
// The backup library (tarnwell) as the maintenance screen's BackupService.

#include "BackupService.h"

class TarnwellBackupService : public BackupService
{
public:
    Result backup(const QString &databaseName, const QString &backupFile, const Login &login) override;
    Result restore(const QString &databaseName, const QString &backupFile, const Login &login) override;
    Result forceRestore(const QString &databaseName, const QString &backupFile, const Login &login) override;
};
