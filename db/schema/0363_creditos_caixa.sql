-- The client's credit rows say what they came from: the receipt, credit (1) or use (2), the reason of
-- a credit, and the instalment whose paid amount the row changed (so that cancelling that
-- instalment's collection gives back what came from the credit).
ALTER TABLE tbClientes_Creditos_Caixa ADD recibo_id int NULL
GO
ALTER TABLE tbClientes_Creditos_Caixa ADD tipo_id int NULL
GO
ALTER TABLE tbClientes_Creditos_Caixa ADD origem_id int NULL
GO
ALTER TABLE tbClientes_Creditos_Caixa ADD p_pagamento_id int NULL
GO
CREATE INDEX IX_tbClientes_Creditos_Caixa_pagamento ON tbClientes_Creditos_Caixa (p_pagamento_id, tipo_id)
GO
