#pragma once
// The backup library (tarnwell) as the maintenance screen's BackupService.

#include "BackupService.h"

class TarnwellBackupService : public BackupService
{
public:
    Result backup(const QString &databaseName, const QString &backupFile, const QString &user,
                  const QString &password) override;
    Result restore(const QString &databaseName, const QString &backupFile, const QString &user,
                   const QString &password) override;
    Result forceRestore(const QString &databaseName, const QString &backupFile, const QString &user,
                        const QString &password) override;
};
