-- The receipts each settlement of a commission agent holds: a receipt listed here keeps its
-- commercial premium and commissions when an insurer sends it again.
IF NOT EXISTS (SELECT * FROM sysobjects WHERE name = 'tbComissionistas_PContas_Details')
CREATE TABLE tbComissionistas_PContas_Details (
    detail_id int IDENTITY(1,1) NOT NULL PRIMARY KEY,
    pcontas_id int NULL,
    recibo_id int NULL
)
GO
CREATE INDEX IX_tbComissionistas_PContas_Details_recibo ON tbComissionistas_PContas_Details (recibo_id)
GO
