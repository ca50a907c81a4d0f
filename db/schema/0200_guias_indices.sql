-- A receipt's control-guide line is looked up by the receipt it is linked to (every receipt shown,
-- every verification) and by the number the insurer wrote: both through an index. The chooser lists
-- one insurer's lines: its guides, then their lines, through the two indexes after them.
CREATE INDEX IX_tbGuias_Details_recibo_id ON tbGuias_Details (recibo_id)
CREATE INDEX IX_tbGuias_Details_recibo_no ON tbGuias_Details (recibo_no)
CREATE INDEX IX_tbGuias_Details_guia_id ON tbGuias_Details (guia_id)
CREATE INDEX IX_tbGuias_seguradora ON tbGuias (seguradora_id)
GO
