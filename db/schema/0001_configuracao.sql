-- Configuration rows read by every module: per-module settings and suite-wide defaults.
CREATE TABLE tbConfig (
    config_id int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    variavel varchar(100) NOT NULL,
    valor varchar(255) NULL,
    module_id int NULL
)
GO
CREATE INDEX IX_tbConfig_variavel ON tbConfig (variavel, module_id)
GO
CREATE TABLE tbDefs (
    def_id int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    variavel varchar(100) NOT NULL,
    valor varchar(255) NULL
)
GO
CREATE INDEX IX_tbDefs_variavel ON tbDefs (variavel)
